#include "common/terminal_keys.h"
