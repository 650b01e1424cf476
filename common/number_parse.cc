#include "common/number_parse.h"
