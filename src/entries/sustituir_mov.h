#pragma once

#include <QDialog>
#include <QString>
#include <array>
#include <optional>

class QLineEdit;
class QPushButton;

// The activity every entry is moved from and the one it is moved to.
struct CambioActividad {
    qint64 numeroActual = 0;
    QString tipoActual;
    qint64 numeroNuevo = 0;
    QString tipoNuevo;
};

// "Sustituir Movimientos": asks for the activity number and type the entries of the current
// activity move to. Fields 0 and 1 hold the current number and type, 2 and 3 the new ones.
class SustituirMov : public QDialog {
public:
    SustituirMov(const QString& numero, const QString& tipo, QWidget* padre = nullptr);

    QLineEdit* Cmp(int indice) const { return campos_.at(indice); }
    QPushButton* CmOp(int indice) const { return indice == 1 ? aceptar_ : salir_; }
    // Filled only when accepted.
    const std::optional<CambioActividad>& cambio() const { return cambio_; }

    void aceptar();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(class QShowEvent* evento) override;

private:
    int indiceDe(QObject* objeto) const;

    std::array<QLineEdit*, 4> campos_{};
    QPushButton* aceptar_ = nullptr;
    QPushButton* salir_ = nullptr;
    std::optional<CambioActividad> cambio_;
    bool centrada_ = false;
};
