#include "common/cp932_display.h"
