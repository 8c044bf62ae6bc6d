#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>

// The frames of the six milk analyzer models, decoded without a port or a
// widget: what has been gathered goes in, the reading (if the frame was
// complete) and what remains of the receive buffer come out.
namespace milk_purchase {

// What one analyzer reading gives the entry. Each value is the text to put
// into its box, as the decoder cut it; an unset value leaves its box alone.
struct AnalyzerReading
{
    std::optional<QString> fat;        // txtFatPercentage
    std::optional<QString> snf;        // txtSNFPercentage
    std::optional<QString> clr;        // txtCLRPercentage
    std::optional<QString> addedWater; // shown beside the farmer, saved with the entry
    // The milk type the reading decides (stored word "Buffalo"/"Cow"), for
    // the models that choose it by FAT.
    std::optional<QString> milkType;
};

enum class AnalyzerModel
{
    EkoMilkMachine, // binary frames, read by the first-reading poll
    GTechMachine,
    GTechNew,
    EkoMilkUltra,
    LactoMachine,
    LactoNew,
    Unknown, // a model name no port is set up for
};

// The model a stored model name stands for. Null or empty is the binary
// model; names compare exactly, so another letter case is Unknown.
AnalyzerModel ModelOf(const std::optional<QString> &storedName);

// What a text decoder did with a receive buffer.
struct TextDecode
{
    std::optional<AnalyzerReading> reading; // set when a frame was decoded
    QString rest;                           // the buffer after the decoding
};

// The text models. Each leaves a buffer shorter than its model's frame
// untouched, and empties it once it is long enough: decoded, or (the "("
// model) dropped as unreadable. A marker that is missing never stops the
// decoding: that value is left unset (its box keeps its text); a frame with
// none of its markers is dropped without a reading, and so is a frame with
// a value that does not read as a number in a double's range (line noise
// such as "9E999"). No decoder throws.
TextDecode DecodeGTechMachine(const QString &buffer); // 250 characters
TextDecode DecodeGTechNew(const QString &buffer);     // 200 characters
TextDecode DecodeEkoMilkUltra(const QString &buffer); // 25 characters
TextDecode DecodeLactoMachine(const QString &buffer); // 12 characters
TextDecode DecodeLactoNew(const QString &buffer);     // 250 characters
// The decoder of a text model; Unknown and the binary model decode nothing
// and keep the buffer.
TextDecode DecodeText(AnalyzerModel model, const QString &buffer);

// The binary model: the bytes waiting at the first poll. FAT units are the
// low half of byte 1 and its tenths the high half of byte 2 (bit 5 of byte 1
// stands for ten when the low half is zero); SNF units are the low half of
// byte 3, its tenths the high half of byte 4. Missing bytes count 0, bytes
// after the fourth are not used.
AnalyzerReading DecodeEkoFrame(const QByteArray &bytes);

// The bit line of the binary reading: per byte "(" char ")" b8b7b6b5 ","
// b4b3b2b1 " ", four bytes to a line; the first line is what is decoded.
QStringList EkoBitLines(const QByteArray &bytes);

// A text of binary digits as a number, the leftmost digit most significant;
// every "1" counts, every other digit counts nothing, "" is 0. Throws
// platform::RuntimeError 13 (type mismatch) on a character that is no digit.
int Bin2Dec(QStringView bits);

// The milk type a FAT text decides: "Buffalo" from 5 up, else "Cow".
QString MilkTypeForFat(const QString &fat);

} // namespace milk_purchase
