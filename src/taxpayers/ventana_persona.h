#pragma once

#include "maintenance/ventana_fichero.h"
#include "platform/db/recordset.h"

#include <QList>

class QLabel;

// What the person windows (clients and suppliers, partners, representatives, payees) add to the
// record engine: the NIF check with its duplicate warning whichever way the NIF box is left, the
// lookup button beside the address fields (and Ctrl+L), F4 dialling the telephone and mailing the
// e-mail address.
class VentanaPersona : public VentanaFichero {
public:
    // Where the duplicate-NIF warning looks for the taxpayer's NIF.
    enum class Comprobacion {
        TablaCompleta,  // the whole table, read-only, through its "CódigoNif" index
        SociosCompartido, // the shared partners recordset
        Representante,  // ExisteRepresentante
    };

    struct Persona {
        Comprobacion comprobacion;
        const char* duplicado;       // the warning, UTF-8
        bool retenerFoco;            // Enter after the warning stays in the NIF field
        QList<int> conBoton;         // fields with the lookup button
        QList<int> conCtrlL;         // fields where Ctrl+L runs the lookup
        int telefono = -1;           // F4 dials
        int email = -1;              // F4 mails
        int otroNif = -1;            // Enter corrects the NIF, without the duplicate check
    };

    VentanaPersona(const QString& nombre, const QString& titulo, int carpeta,
                   const QString& codigo, const Persona& persona,
                   std::initializer_list<Etiqueta> etiquetas, QWidget* padre = nullptr);
    ~VentanaPersona() override;

    // Opens the check recordset, then the window's rows (see VentanaFichero::abrir).
    bool abrir();

    // The lookup button and its click: the field it stands beside is in its Tag.
    QLabel* ImBrw() const { return imBrw_; }
    void ImBrw_Click();
    // A record shown: its NIF is the one a change is told from.
    void trasPresentar(Recordset& rs) override;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    // The lookup of the field: the window's own lists.
    virtual void consultar(int indice) = 0;

private:
    bool teclaCampo(int indice, QKeyEvent* tecla);
    bool nifRepetido(const QString& nif);
    // The NIF's letter and the duplicate warning.
    bool comprobarNif();
    void entrarCampo(int indice);

    Persona persona_;
    Recordset comprobacion_;
    QString nifEntrada_;
    bool nifAvisado_ = false; // the last check warned of a duplicate
    int campoDentro_ = -1; // the field entered and not yet left
    QLabel* imBrw_ = nullptr;
};
