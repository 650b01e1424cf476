#include "common/standard_console.h"

#include <memory>

#include "common/cp932_display.h"
#include "common/fd_channel.h"

StandardConsole::StandardConsole()
    : out_(makeStandardOutputSink()),
      in_(std::make_unique<FdSource>(0, false)),
      console_(out_, in_, keys_) {}

StandardConsole::~StandardConsole() { out_.close(); }
