#include "common/input_stream.h"
