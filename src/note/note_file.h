#pragma once
// What names a calculation note and heads it; Qt Core only, so that a program
// may check a note's name without loading the note writer. The note reaches
// its file through whole_file.h.

#include <QDateTime>
#include <QString>

#include <array>
#include <optional>
#include <string>

namespace tevrin {

// Who and what the note is for, as the user typed it; any may be empty.
struct NoteTitleBlock {
    QString object;         // the building or structure; on every page
    QString organization;   // who makes the design
    QString author;         // who made the calculation («Разраб.»)
    QString checker;        // who checked it («Пров.»)
    QString designation;    // the document's designation, e.g. «123-КР.РР»
    QString stage;          // the design stage, e.g. «П» or «Р»
    QString normController; // «Н. контр.»
    QString approver;       // «Утв.»
    bool framed = true;     // a frame and the title block of design documents on every sheet
};

// The title block's texts: the case file's key and tevrin-cli's option, and the note's caption.
struct TitleBlockField {
    const char *key;
    const char *caption;
    QString NoteTitleBlock::*text;
};
inline const std::array<TitleBlockField, 8> kTitleBlockFields{{
    {"object", "Объект", &NoteTitleBlock::object},
    {"organization", "Организация", &NoteTitleBlock::organization},
    {"author", "Составил", &NoteTitleBlock::author},
    {"checker", "Проверил", &NoteTitleBlock::checker},
    {"designation", "Обозначение документа", &NoteTitleBlock::designation},
    {"stage", "Стадия", &NoteTitleBlock::stage},
    {"norm-controller", "Нормоконтроль", &NoteTitleBlock::normController},
    {"approver", "Утвердил", &NoteTitleBlock::approver},
}};

// The key that leaves out the frame: "no"; any other value but "yes" is refused.
inline const char *const kNoteFrameKey = "note-frame";

struct NoteHeader {
    QString program;     // name and version
    QDateTime madeAt;    // when the run finished
    QString catalogPath; // the catalog file of the run; its name is shown when the run read it
    NoteTitleBlock titleBlock;
};

// The note's title: the HTML page's, the PDF's and the printed document's.
QString NoteTitle(const NoteTitleBlock &titleBlock);

enum class NoteFormat { Pdf, Html, Odt };

// By the file name's extension: .pdf, .html / .htm or .odt; none for any other.
std::optional<NoteFormat> NoteFormatOf(const QString &path);

// UTF-8 text as typed: a byte order mark at its start is one of its characters,
// which a plain conversion would drop unseen.
QString TextAsTyped(const std::string &utf8);

// The title block's fields hold at most this many characters: a title, not a text.
inline constexpr int kMaxTitleBlockCharacters = 500;

// Why a title-block field cannot be taken, or none: a control character, or
// longer than kMaxTitleBlockCharacters.
struct TextFault {
    std::string english; // for tevrin-cli
    QString russian;     // for the window
};
std::optional<TextFault> TitleBlockFieldFault(const QString &text);

} // namespace tevrin
