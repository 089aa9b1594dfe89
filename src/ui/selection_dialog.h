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
    struct SteelSearch {
        std::vector<tevrin::TypeDesignations> types; // every type of the list, in its order
        QSet<QString> leftOut;                       // types not to search
        QString steelGrade;                          // the grade every candidate is checked in
        std::function<tevrin::SteelSelection(const std::vector<tevrin::TypeDesignations> &,
                                             const tevrin::SteelSelectionRules &, const tevrin::SteelCandidateSeen &)>
            select;
    };
    struct TimberSearch {
        tevrin::TimberLimits limits;
        std::function<tevrin::TimberSelection(const tevrin::TimberLimits &, const tevrin::TimberCandidateSeen &)> select;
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
    std::optional<std::pair<std::string, std::string>> ChosenProfile() const { return chosenProfile; }
    std::optional<tevrin::TimberSize> ChosenSize() const { return chosenSize; }

private:
    SelectionDialog(char separator, QWidget *parent);
    void SelectSteel();
    void SelectTimber();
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
    std::optional<SteelSearch> steel;
    std::optional<TimberSearch> timber;
    // What each row of the table names, by the table's own order.
    std::vector<std::pair<std::string, std::string>> profiles;
    std::vector<tevrin::TimberSize> sizes;
    std::size_t candidatesRun = 0;
    bool anyRunFinished = false;
    std::optional<std::pair<std::string, std::string>> chosenProfile;
    std::optional<tevrin::TimberSize> chosenSize;
    tevrin::TimberLimits limits; // those the table was made with
};

} // namespace tevrin::ui
