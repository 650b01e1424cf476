#include "common/text_input.h"
