#include "common/fd_channel.h"
