#pragma once
// «Подобрать профиль»: the sections that pass both checks, lightest first. For a
// steel rafter over the profile types ticked, for a timber rafter over the
// standard sawn sizes within the limits set; a chosen row goes to the window.

#include "selection.h"

#include <QDialog>
#include <QSet>
#include <QString>

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Ui {
class SelectionDialog;
}
namespace tevrin::ui {

class CandidateTable;

class SelectionDialog : public QDialog {
    Q_OBJECT

public:
    // The selection over a space the dialog sets: SelectSection with the window's form.
    using Select = std::function<tevrin::Selection(const tevrin::SelectionSpace &, const tevrin::CandidateSeen &)>;
    struct SteelSearch {
        std::vector<tevrin::TypeDesignations> types; // every type of the list, in its order
        QSet<QString> leftOut;                       // types not to search
        QString steelGrade;                          // the grade every candidate is checked in
        Select select;
    };
    struct TimberSearch {
        tevrin::TimberLimits limits;
        Select select;
    };

    // Runs the selection once before it returns; separator writes the numbers.
    SelectionDialog(SteelSearch search, char separator, QWidget *parent = nullptr);
    SelectionDialog(TimberSearch search, char separator, QWidget *parent = nullptr);
    ~SelectionDialog() override;

    // Whether candidates were run and not one reached its check: an input is empty or bad.
    bool EveryRunStoppedEarly() const { return candidatesRun > 0 && !anyRunFinished; }

    // What to start from next time; at first, the types whose governing checks are not made.
    QSet<QString> LeftOutTypes() const;
    static QSet<QString> LeftOutByDefault();
    tevrin::TimberLimits Limits() const;

    // The row chosen, once the dialog is accepted.
    std::optional<std::pair<std::string, std::string>> ChosenProfile() const;
    std::optional<tevrin::TimberSize> ChosenSize() const;

private:
    SelectionDialog(Select select, char separator, QWidget *parent);
    // Runs the selection over the types ticked or within the limits, and shows it.
    void Run();
    // Takes the limits typed when they lie within their ranges; otherwise says
    // so and shows again the limits the table was made with.
    void TakeLimits();
    void TickAll(bool ticked);
    void SetColumnWidths(std::initializer_list<int> widths); // the last column takes the rest
    // Selects the row of the selection's own choice, when there is one.
    void MarkChosen(std::optional<int> row);
    void Choose();

    std::unique_ptr<Ui::SelectionDialog> ui;
    CandidateTable *table = nullptr;
    const char separator;
    const Select select;
    bool timber = false;
    std::vector<tevrin::TypeDesignations> types; // a steel search's list
    // What a row names: a steel profile's type and designation, or a timber size.
    struct Named {
        std::string type;
        std::string marka;
        tevrin::TimberSize size;
    };
    std::vector<Named> named; // by the table's own order
    std::size_t candidatesRun = 0;
    bool anyRunFinished = false;
    std::optional<Named> chosen;
    tevrin::TimberLimits limits; // those the table was made with
};

} // namespace tevrin::ui
