#pragma once

#include <QDialog>
#include <QString>

class PuertoSerie;
class QEventLoop;
class QLabel;
class QLineEdit;
class QPushButton;

// The telephone dialer "Llamada por Teléfono": dials a number through the modem on a serial port
// and leaves the line to the telephone that shares it. The number comes in Tag; when there is one,
// dialling starts as soon as the window shows.
class Telefono : public QDialog {
    Q_OBJECT
public:
    explicit Telefono(QWidget* parent = nullptr);
    ~Telefono() override;

    QString tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }

    QLineEdit* Status() const { return status_; }
    QLabel* Lb(int indice) const;
    QPushButton* DialButton() const { return dialButton_; }
    QPushButton* CancelButton() const { return cancelButton_; }
    QPushButton* QuitButton() const { return quitButton_; }

    // Opens the modem's port, asks the user to pick up the telephone, dials and waits for the
    // modem's "OK", then hangs the modem up and closes the port. The wait lets window events run;
    // it ends at the "OK", at "&Colgar" or when the window closes.
    void Dial(const QString& numero);
    // Asks for another port after the one named failed: the answer as it is stored in the
    // setting, empty when the user gave up.
    QString SelectPuerto(const QString& fallido);

    // Shows the dialer modally over the active window, dialling the number.
    static void Mostrar(const QString& numero);

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

public Q_SLOTS:
    void reject() override;

private:
    void llamar();
    void colgar();
    void esperarConexion();
    void terminarEspera();

    QString tag_;
    QLineEdit* status_;
    QLabel* lb_[2];
    QPushButton* dialButton_;
    QPushButton* cancelButton_;
    QPushButton* quitButton_;
    PuertoSerie* MSComm1_;
    QEventLoop* espera_ = nullptr;
    bool colgar_ = false;
    bool cerrando_ = false;
    bool marcando_ = false;
    bool activada_ = false;
};
