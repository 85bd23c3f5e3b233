#pragma once

#include <QDialog>
#include <QString>
#include <QVariant>
#include <array>

class QLabel;
class QListWidget;
class QPushButton;
class Recordset;
class VentanaRegistro;

// The record preview "Vista Previa": every record of the taxpayer in every master file, one
// section per folder tab 0 to 10, from which a double click (or Enter) on a line, or a record
// chosen in a section's browse, opens that folder on that record.

// A preview line: three blanks and the text ("<< en blanco >>" when blank), brought to 150
// characters, then the record's key.
QString LineaVistaPrevia(const QString& texto, const QVariant& contador);
// The key of a line: from its 150th character on, trimmed.
QString ClaveLineaVistaPrevia(const QString& linea);

class VistaPrevia : public QDialog {
    Q_OBJECT
public:
    static constexpr int kSecciones = 11;
    // Lines a section shows before it scrolls.
    static constexpr int kLineasVisibles = 8;

    explicit VistaPrevia(const QString& codigo, QWidget* padre = nullptr);

    QLabel* LbCmp(int indice) const; // 0 the code, 1 the name line
    QLabel* Lb(int seccion) const;
    QListWidget* Ls(int seccion) const;
    QLabel* LbMsg() const { return lbMsg_; }
    QPushButton* CmOp(int indice) const { return indice == 0 ? salir_ : nullptr; }

    void PresentaRegistros();
    void PresentaReg(int seccion, bool inicio);

    // The answer: the folder to open (-1 for none) and the record's key.
    int carpeta() const { return carpeta_; }
    const QString& clave() const { return clave_; }

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void elegir(int seccion, const QString& clave);

    std::array<QLabel*, 2> lbCmp_{};
    std::array<QLabel*, kSecciones> lb_{};
    std::array<QListWidget*, kSecciones> ls_{};
    QLabel* lbMsg_ = nullptr;
    QPushButton* salir_ = nullptr;
    bool activada_ = false;
    int carpeta_ = -1;
    QString clave_;
};

struct EleccionVistaPrevia {
    int carpeta = -1; // -1: nothing chosen
    QString clave;
};

// Shows the preview of the taxpayer modally and answers what was chosen in it.
EleccionVistaPrevia VerVistaPrevia(const QString& codigo, QWidget* padre = nullptr);

// The preview from a master-file window: saves the shown record first (nothing more when that
// fails), moves the window out of sight meanwhile; when a record was chosen the window closes and
// the taxpayer window opens its folder on it, otherwise the window comes back.
void AbrirVistaPrevia(VentanaRegistro& ventana, Recordset* rs);
