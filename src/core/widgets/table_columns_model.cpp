/*
 * Passes a source model through unchanged except for header content and text alignment. Headers
 * and cells take their alignment from the same helper, so a column's title lines up with its
 * values.
 */
#include "core/widgets/table_columns_model.h"

namespace corvanta {

TableColumnsModel::TableColumnsModel(QList<AppTableColumn> columns, QObject *parent)
    : QIdentityProxyModel(parent)
    , _columns(std::move(columns))
{}

QVariant TableColumnsModel::alignment(int column) const
{
    // An index outside the column list counts as not numeric, so it falls back to the leading
    // edge.
    const bool numeric = column >= 0 && column < _columns.size() && _columns[column].numeric;
    // As an int: that is what the item delegates and header views read.
    return int((numeric ? Qt::AlignTrailing : Qt::AlignLeading) | Qt::AlignVCenter);
}

QVariant TableColumnsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= _columns.size())
        return QIdentityProxyModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return _columns[section].label.toUpper();
    if (role == Qt::TextAlignmentRole)
        return alignment(section);
    // Within the listed columns other roles get nothing, so the source model's own header values
    // do not show through.
    return {};
}

QVariant TableColumnsModel::data(const QModelIndex &index, int role) const
{
    if (role == Qt::TextAlignmentRole)
        return alignment(index.column());
    return QIdentityProxyModel::data(index, role);
}

} // namespace corvanta
