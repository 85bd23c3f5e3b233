#pragma once

#include <QDialog>

class QLabel;

namespace Vub {

// The window about missing system components, shown when the database engine check fails. Its
// Tag holds the step that failed, shown in a hidden red label that F1 shows or hides.
class RunTimeInfo : public QDialog {
    Q_OBJECT
public:
    // web: the family's customer page, which both links open.
    explicit RunTimeInfo(const QString& web, QWidget* parent = nullptr);

    void setTag(const QString& tag) { tag_ = tag; }
    QString tag() const { return tag_; }

    QLabel* LbError() const { return lbError_; }
    QLabel* lbWeb(int indice) const { return lbWeb_[indice]; }

protected:
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QString tag_;
    QLabel* lbError_;
    QLabel* lbWeb_[2];
    bool centrada_ = false;
};

} // namespace Vub
