/*
 * The texts dicefreq's command line answers with: the help page, the version line, the prefix of
 * an unknown-argument message, the short usage line, and the message for a failed write to
 * standard output.
 */
#include "dicefreq/usage_texts.h"

namespace dicefreq {

// The help page lists the ExitStatus values, with kDamagedFile's -1 given as 255, the value the
// process reports.
const common::CommandLineTexts kUsageTexts = {
    .help =
        "使い方: dicefreq [--help | --version]\n"
        "\n"
        "引数なしで起動すると、dicetrial が残したカレントディレクトリの "
        "stat.dat と\n"
        "data.dat を読み、階級の幅を尋ねて度数分布表を s_data.dat "
        "に書き出します。\n"
        "\n"
        "  --help     この説明を表示して終了します\n"
        "  --version  バージョンを表示して終了します\n"
        "\n"
        "終了ステータス: 0 完了、1 データの不足か数値以外のデータ、\n"
        "2 data.dat か stat.dat が読めない・引数の誤り、3 "
        "階級の幅の前に標準入力が終了、\n"
        "4 最大値と最小値が使えない、5 範囲外のデータ、6 s_data.dat "
        "が書けない、\n"
        "255 stat.dat の異常\n"
        "詳しくは man dicefreq を参照してください。\n",
    .version = "dicefreq 1.0\n",
    .unknownArgument = "dicefreq: 不明な引数です: ",
    .usage = "使い方: dicefreq [--help | --version]\n",
    .outputFailed = "dicefreq: 標準出力に書き込めません。\n",
};

}  // namespace dicefreq
