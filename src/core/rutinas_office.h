#pragma once

#include <QList>
#include <QString>

class QAbstractItemModel;
class QLabel;
class QTableView;

// Exports a data grid to a new spreadsheet workbook (.xlsx) in the private scratch directory and
// opens it with the desktop's spreadsheet program, where it stays open and unsaved. The sheet has
// the title, upper-cased and bold, in its first cell (when one is given), the captions of the
// visible columns in row 3 (bold, orange) and the values from row 4, one grid row a sheet row;
// hidden grid columns leave no gap. While it copies, the progress label (when given) shows each
// value. A grid without rows only gets a notice. Failures go to the error reporter.
// Answers the workbook's path, empty when none was written.
QString GridToExcel(const QTableView& grid, const QString& titulo, const QString& hoja = QString(),
                    QLabel* progreso = nullptr);
// The same over the grid's model, with the columns the grid hides.
QString GridToExcel(const QAbstractItemModel& grid, const QString& titulo,
                    const QString& hoja = QString(), QLabel* progreso = nullptr,
                    const QList<int>& ocultas = {});
