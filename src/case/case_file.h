#pragma once
// An input set of the window as named values: the options of tevrin-cli, the
// keys of a batch line and of a case file. A case file is one JSON object whose
// keys are the batch keys, so a saved input set is also a batch of one line.

#include "note_file.h"
#include "run.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tevrin {

// A flag carries no text; every other key carries one.
using CaseValue = std::optional<std::string>;
using CaseOptions = std::vector<std::pair<std::string, CaseValue>>;

// A key, a value or a whole text that names nothing or cannot be taken as it stands.
struct CaseError {
    std::string key;     // the key at fault; empty when the text as a whole is
    std::string text;    // in English, for tevrin-cli
    std::string russian; // the same for the window
};

// The fault as tevrin-cli shows it: "--key: …" for an option typed on the
// command line, "'key': …" for a key of a batch line.
std::string OptionErrorText(const CaseError &error);
std::string KeyErrorText(const CaseError &error);

struct InputCase {
    FormState form;
    NoteTitleBlock titleBlock; // the keys of kTitleBlockFields, and note-frame
    QString catalogPath;
    // The keys of the designations given; one not given is its type's first, which the catalog knows.
    std::set<std::string> designationsGiven;
    std::optional<QString> notePath; // the calculation note to write
};

// The longest text a window's input holds: a longer value is refused rather than cut.
inline constexpr int kMaxValueCharacters = 32767;
// A case file is read whole, up to this size.
inline constexpr qint64 kMaxCaseFileBytes = 1 << 20;

bool IsFlagKey(const std::string &key);
bool IsCaseKey(const std::string &key);

// The keys of one JSON object, in order. Throws CaseError: not one object, an
// unknown or duplicate key, a value of the wrong kind, or a number with a
// fraction or an exponent (which the text inputs take only as typed, in quotes).
CaseOptions CaseOptionsOfJson(const QByteArray &json);

// Applies the options, in order, over the window's defaults. Throws CaseError.
InputCase BuildCase(const CaseOptions &options, const QString &defaultCatalogPath, char systemSeparator);

// Every input of the form, and the title block's fields that are not empty, as
// one line of JSON that CaseOptionsOfJson and BuildCase read back to the same.
QByteArray CaseJson(const FormState &form, const NoteTitleBlock &titleBlock = {});

// The bytes of a case file: a regular file only, opened without waiting for a
// writer, read up to the size cap. Throws CaseError with an empty key.
QByteArray ReadCaseFile(const QString &path);

} // namespace tevrin
