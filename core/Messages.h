// Every text the program shows the user, in one place.
#pragma once

#include <string>

namespace msg {
// Whole-file input and output
inline constexpr const char* kFileNotFound = "ファイルが見つかりません";
inline constexpr const char* kCannotOpen = "ファイルをオープンできません";
inline constexpr const char* kNoMemory = "メモリを確保できませんでした";
inline constexpr const char* kReadError = "読込エラー";
inline constexpr const char* kCannotCreate = "ファイルを作成できませんでした";
// Refusals that keep a file from being replaced; %1 and %2 stand for file names.
// "%1 is not a regular file (a device, a pipe, a folder...): nothing is written to it"
inline constexpr const char* kNotRegularFile = "「%1」は通常のファイルではないので書き込みません";
// "%1 is the same file as the input %2: it is not written over"
inline constexpr const char* kOutputIsInput = "「%1」は入力ファイル「%2」と同じファイルなので書き込みません";
// "%1 is the same file as one this run wrote from %2: it is not written over"
inline constexpr const char* kOutputWrittenTwice =
    "「%1」は、この実行で「%2」から書いたファイルと同じなので書き込みません";
// "to write to standard output, use -o -"
inline constexpr const char* kUseDashForStandardOutput = "標準出力に書き出すには -o - を指定して下さい";
// "could not write to standard output"
inline constexpr const char* kStandardOutputError = "標準出力に書き込めませんでした";
// Bitmap checks
inline constexpr const char* kNotBmp = "ＢＭＰファイルを指定して下さい";
inline constexpr const char* kWidthNotMultipleOf4 = "横幅が４の倍数ではありません";
inline constexpr const char* kWidthOver256 = "横幅が２５６を超えています";
inline constexpr const char* kWidthOver512 = "横幅が５１２を超えています";
inline constexpr const char* kHeightOver212 = "縦幅が２１２を超えています";
inline constexpr const char* kHeightOver424 = "縦幅が４２４を超えています";
inline constexpr const char* kHeightOver256 = "縦幅が２５６を超えています";
inline constexpr const char* kTooSmall = "画像が小さすぎます";
inline constexpr const char* kBadFormat = "変換できないフォーマットです";
// Batch run
inline constexpr const char* kNoFiles = "ファイルを指定して下さい";
inline constexpr const char* kStopped = "停止しました";
inline constexpr const char* kFinished = "終了しました";
inline constexpr const char* kTooManyFiles = "ファイルが多過ぎます";

// The text with every %1 and %2 replaced by the names given for them.
inline std::string Fill(const char* text, const std::string& first, const std::string& second = std::string()) {
    const std::string* names[] = {&first, &second};
    std::string filled;
    for (const char* at = text; *at != '\0'; ++at) {
        if (at[0] == '%' && (at[1] == '1' || at[1] == '2')) {
            filled += *names[*++at - '1'];
        } else {
            filled += *at;
        }
    }
    return filled;
}
}  // namespace msg
