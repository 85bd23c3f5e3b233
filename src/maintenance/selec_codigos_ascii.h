#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;

// The taxpayer exchange files of a directory that can be imported: regular files named with a
// taxpayer code and the extension ".RUK" (or the older ".DAT"), whose [Control] section says they
// were written by this program for this year. Only the head of each file is read, as
// Windows-1252; a file that is not listed is named in omitidos with the reason.
struct CodigoIntercambio {
    QString codigo;
    QString nombre; // [Control] Nombre: the taxpayer's full name
};
struct FicherosIntercambio {
    QList<CodigoIntercambio> codigos; // by code
    QStringList omitidos;             // "file: reason"
};
FicherosIntercambio BuscarFicherosIntercambio(const QString& directorio);

// Whether a text can be a taxpayer code in an exchange file name and in the answer: 1 to 9
// characters of the code page, no blanks at either end, and none of the separators ". | ,".
bool CodigoValido(const QString& codigo);

// The exchange files of the source directory (Parametros property, set by the opener; Tag the
// other directory of the transfer, kept), listed for the user to strike out those not wanted.
// "&Aceptar" answers the codes left, in list order, as a list in ValorBrw; "&Salir", Esc, or
// nothing found leave ValorBrw as the opener emptied it.
class SelecCodigosASCII : public QDialog {
    Q_OBJECT
public:
    explicit SelecCodigosASCII(QWidget* padre = nullptr);

    QListWidget* LsLimites() const { return lista_; }
    QLabel* LbNumCod() const { return numCod_; }
    // CmOp(1) "&Aceptar", CmOp(2) "&Eliminar", CmOp(0) "&Salir".
    QPushButton* CmOp(int indice) const { return cmOp_[indice]; }

    // Fills the list; false when nothing was found.
    bool CargarCodigosASC();

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void eliminar();
    void aceptar();
    void mostrarCuenta();

    QListWidget* lista_;
    QLabel* numCod_;
    QPushButton* cmOp_[3];
    QString origen_;
    QString destino_;
    bool activada_ = false;
};
