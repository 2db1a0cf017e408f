#pragma once

#include "core/widgets/app_table_column.h"

#include <QIdentityProxyModel>
#include <QList>

namespace corvanta {

// A screen's model as a table form shows it: the columns' labels, upper-cased, in the header,
// and numeric columns aligned to the end edge.
class TableColumnsModel : public QIdentityProxyModel
{
    Q_OBJECT
public:
    TableColumnsModel(QList<AppTableColumn> columns, QObject *parent = nullptr);

    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QVariant alignment(int column) const;

    QList<AppTableColumn> _columns;
};

} // namespace corvanta
