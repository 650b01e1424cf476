/*
 * Fills dicetrial's command-line texts: the --help description of the interactive run and its
 * data.dat and stat.dat output, the --version line, the unknown-argument prefix, the short usage
 * line, and the message shown when standard output fails.
 */
#include "dicetrial/usage_texts.h"

namespace dicetrial {

const common::CommandLineTexts kUsageTexts = {
    .help =
        "使い方: dicetrial [--help | --version]\n"
        "\n"
        "引数なしで起動すると、ダイスの面数・個数・追加ダイス個数・処理モード・"
        "\n"
        "修正ルール・試行回数を順に尋ねて試行を行い、結果をカレントディレクトリ"
        "の\n"
        "data.dat（有効な試行ごとの結果）と "
        "stat.dat（設定と集計）に書き出します。\n"
        "\n"
        "  --help     この説明を表示して終了します\n"
        "  --version  バージョンを表示して終了します\n"
        "\n"
        "終了ステータス: 0 完了、1 すべての回答の前に標準入力が終了、2 "
        "引数の誤り\n"
        "詳しくは man dicetrial を参照してください。\n",
    .version = "dicetrial 1.0\n",
    .unknownArgument = "dicetrial: 不明な引数です: ",
    .usage = "使い方: dicetrial [--help | --version]\n",
    .outputFailed = "dicetrial: 標準出力に書き込めません。\n",
};

}  // namespace dicetrial
