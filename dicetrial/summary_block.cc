/*
 * Prints a run's summary. Counts and extremes go through the output stream, while the means,
 * variance and deviation go through printf-style formats with field widths. For example, 18.666667
 * printed with %12f gets three leading spaces, and 29.555556 printed with %10f gets one.
 */
#include "dicetrial/summary_block.h"

namespace dicetrial {

void printSummaryBlock(common::Console& console,
                       const dice::RunStatistics& stats) {
  common::OutputStream& out = console.out();
  const dice::RunningStats& results = stats.resultStats;
  const dice::RunningStats& totalDice = stats.totalDiceStats;
  const dice::RunningStats& maxDice = stats.maxDiceStats;

  out.endLine();
  out << "---------------------------------------------------------------------";
  out.endLine();
  out << "有効回数：" << results.getCount();
  out.endLine();
  out.endLine();
  console.printFormatted("結果の平均：%12f\n", results.getMean());
  console.printFormatted("結果の分散：%10f\n", results.getVariance());
  console.printFormatted("結果の標準偏差：%10f\n\n",
                         results.getStandardDeviation());
  console.printFormatted("合計ダイス個数の平均：%8f\n\n", totalDice.getMean());
  console.printFormatted("最大ダイス個数の平均：%8f\n", maxDice.getMean());
  out.endLine();
  // %-12g left-justifies each extreme in 12 columns: 26 is padded with ten spaces, and the
  // format's own space then comes before the slash.
  console.printFormatted("結果　－＞　最大値: %-12g /最小値: %-12g\n",
                         results.getMaximum(), results.getMinimum());
  out << "合計ダイス個数－＞　最大値:" << totalDice.getMaximum()
      << " / 最小値:" << totalDice.getMinimum();
  out.endLine();
  out << "最大ダイス個数－＞　最大値:" << maxDice.getMaximum()
      << " / 最小値:" << maxDice.getMinimum();
  out.endLine();
}

}  // namespace dicetrial
