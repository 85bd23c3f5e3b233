#pragma once

#include <QDialog>

class ErrorSistema;
class QLabel;
class QPlainTextEdit;
class QTimer;

// The error window: where the error happened (program and version, module or window, procedure,
// error number and description), a box for the user's account of what they were doing, and a
// button that mails the report to the maker's support address.
class PresentarError : public QDialog {
    Q_OBJECT
public:
    PresentarError(const QString& modulo, const QString& procedimiento, const QString& contexto,
                   const ErrorSistema& error, QWidget* parent = nullptr);

    // The report as it is mailed, lines ended by CR LF.
    QString Mensaje() const;
    // Mails the report through the desktop's mail program; the window stays open.
    void OpEMail();

public Q_SLOTS:
    void done(int resultado) override;

private:
    QLabel* lbMsg_[5];
    QPlainTextEdit* cmp0_;
    QLabel* im0_;
    QTimer* timer1_;
};
