#pragma once
// The selection dialog's table: the candidates that pass, as text and a sort key
// per cell, the selection's own choice in bold.

#include <QAbstractTableModel>
#include <QFont>
#include <QStringList>
#include <QVariantList>

#include <optional>
#include <vector>

namespace tevrin::ui {

// The passing candidates as the dialog's table shows them: a text and a sort
// key per cell, the lightest row marked.
class CandidateTable : public QAbstractTableModel {
public:
    struct Row {
        QStringList texts;
        QVariantList keys;
    };

    using QAbstractTableModel::QAbstractTableModel;

    void Reset(QStringList headings, std::vector<Row> newRows, std::optional<int> lightestRow)
    {
        beginResetModel();
        columns = std::move(headings);
        rows = std::move(newRows);
        lightest = lightestRow;
        endResetModel();
    }

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(rows.size()); }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : columns.size(); }

    QVariant data(const QModelIndex &index, int role) const override
    {
        const Row &row = rows[index.row()];
        switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return row.texts[index.column()];
        case Qt::UserRole:
            return row.keys[index.column()];
        case Qt::ToolTipRole:
            // The whole text of a cell the column may cut, never read as markup.
            return QStringLiteral("<p>%1</p>").arg(row.texts[index.column()].toHtmlEscaped());
        case Qt::TextAlignmentRole:
            return row.keys[index.column()].typeId() == QMetaType::Double ? int(Qt::AlignRight | Qt::AlignVCenter)
                                                                         : int(Qt::AlignLeft | Qt::AlignVCenter);
        case Qt::FontRole:
            if (index.row() == lightest) {
                QFont bold;
                bold.setBold(true);
                return bold;
            }
            break;
        }
        return {};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return columns.value(section);
        return {};
    }

private:
    QStringList columns;
    std::vector<Row> rows;
    std::optional<int> lightest;
};

} // namespace tevrin::ui
