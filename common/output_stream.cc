#include "common/output_stream.h"
