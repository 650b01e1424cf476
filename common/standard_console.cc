#include "common/standard_console.h"
