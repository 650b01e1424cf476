/*
 * Tests OutputStream and InputStream against in-memory sinks and sources. It covers line ends in
 * both directions, when collected text is delivered, the notation flag for doubles, and how a
 * missing or refusing channel makes a stream fail.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/input_stream.h"
#include "common/output_stream.h"

namespace common {

namespace {

// Records every delivery separately, so tests can see when text was handed on.
class DeliveryLog : public ByteSink {
 public:
  // With refuse set, each write is still logged but reported as refused, so the log shows every
  // delivery the stream attempted.
  explicit DeliveryLog(std::vector<std::string>* log, bool refuse = false)
      : log_(log), refuse_(refuse) {}
  bool write(const char* data, std::size_t size) override {
    log_->emplace_back(data, size);
    return !refuse_;
  }

 private:
  std::vector<std::string>* log_;
  bool refuse_;
};

std::string readAll(InputStream& in) {
  std::string text;
  for (int c = in.get(); c != InputStream::kEnd; c = in.get()) {
    text.push_back(static_cast<char>(c));
  }
  return text;
}

TEST(OutputStreamTest, LineEndsReachTheSinkAsCrLf) {
  std::string file;
  OutputStream out(std::make_unique<StringSink>(&file));
  out << "A";
  out.endLine();
  out << 'B';
  out.endLine();
  EXPECT_EQ(file, "A\r\nB\r\n");
  out << "x\ny\n\n";
  out.flush();
  EXPECT_EQ(file, "A\r\nB\r\nx\r\ny\r\n\r\n");
}

TEST(OutputStreamTest, DeliversAtLineEndFlushAnd512Bytes) {
  std::vector<std::string> log;
  OutputStream out(std::make_unique<DeliveryLog>(&log));
  out << "prompt:";
  EXPECT_TRUE(log.empty());
  out.flush();
  ASSERT_EQ(log.size(), 1u);
  // "prompt:" was already delivered, so 511 bytes stay below the threshold. The "b" that makes 512
  // sends them all in one write.
  out << std::string(511, 'a');
  EXPECT_EQ(log.size(), 1u);
  out << "b";
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[1].size(), 512u);
  out.writeAndDeliver("now");
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[2], "now");
  out << "tail";
  // close delivers the four bytes collected since writeAndDeliver.
  out.close();
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[3], "tail");
}

TEST(OutputStreamTest, NumbersFollowTheNotationFlag) {
  std::string file;
  OutputStream out(std::make_unique<StringSink>(&file));
  out << 13.0 << ' ' << std::int32_t{-4} << ' ';
  out.setFixedNotation();
  out << 13.0;
  out.flush();
  EXPECT_EQ(file, "13 -4 13.000000");
}

TEST(OutputStreamTest, UnopenedStreamHasFailedAndDropsEverything) {
  OutputStream out(nullptr);
  EXPECT_FALSE(out.isOpen());
  EXPECT_TRUE(out.fail());
  out << "lost";
  out.endLine();
  out.close();
  EXPECT_TRUE(out.fail());
}

TEST(OutputStreamTest, RefusedDeliveryBreaksTheStreamForGood) {
  std::vector<std::string> log;
  OutputStream out(std::make_unique<DeliveryLog>(&log, /*refuse=*/true));
  out << "first";
  out.endLine();
  EXPECT_TRUE(out.fail());
  EXPECT_TRUE(out.bad());
  out << "second";
  out.endLine();
  // Only the first line reached the sink. After the refusal the stream is broken, and the second
  // line is never handed on.
  EXPECT_EQ(log.size(), 1u);
}

TEST(InputStreamTest, TextModeReading) {
  struct Row {
    std::string bytes;
    std::string text;
  };
  // A CR is kept unless an LF follows it, so "\r\r\n" reads as "\r\n". A 0x1A byte ends the text,
  // and nothing after it is returned.
  const Row rows[] = {
      {"a\r\nb\r\n", "a\nb\n"},
      {"a\rb\r", "a\rb\r"},
      {"\r\r\n", "\r\n"},
      {"12\x1A" "34\r\n", "12"},
      {"\x1A", ""},
      {"", ""},
      {"x\ny", "x\ny"},
  };
  // Chunks of one and two bytes split every CR LF pair across two reads.
  for (std::size_t chunk : {std::size_t{1}, std::size_t{2}, std::size_t{4096}}) {
    for (const Row& row : rows) {
      InputStream in(std::make_unique<StringSource>(row.bytes, chunk));
      EXPECT_EQ(readAll(in), row.text) << "chunk " << chunk;
      // Reading past the end keeps returning kEnd.
      EXPECT_EQ(in.get(), InputStream::kEnd);
    }
  }
}

TEST(InputStreamTest, PeekDoesNotTakeAndUngetPutsOneBack) {
  InputStream in(std::make_unique<StringSource>("ab\r\n"));
  EXPECT_EQ(in.peek(), 'a');
  EXPECT_EQ(in.get(), 'a');
  EXPECT_EQ(in.get(), 'b');
  // unget takes the character to put back, and both the next peek and the next get see it.
  in.unget('b');
  EXPECT_EQ(in.peek(), 'b');
  EXPECT_EQ(in.get(), 'b');
  EXPECT_EQ(in.get(), '\n');
  EXPECT_EQ(in.get(), InputStream::kEnd);
}

TEST(InputStreamTest, NoSourceMeansNoFileAttached) {
  InputStream in(nullptr);
  EXPECT_FALSE(in.isOpen());
  EXPECT_TRUE(in.fail());
  EXPECT_EQ(in.get(), InputStream::kEnd);
}

}  // namespace

}  // namespace common
