#pragma once

#include "maintenance/ventana_fichero.h"
#include "platform/db/recordset.h"

#include <QList>

class QLabel;

// What the person windows (clients and suppliers, partners, representatives, payees) add to the
// record engine: the NIF check with its duplicate warning on Enter, the lookup button beside the
// address fields (and Ctrl+L), F4 dialling the telephone and mailing the e-mail address.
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

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    // The lookup of the field: the window's own lists.
    virtual void consultar(int indice) = 0;

private:
    bool teclaCampo(int indice, QKeyEvent* tecla);
    bool nifRepetido(const QString& nif);
    void entrarCampo(int indice);

    Persona persona_;
    Recordset comprobacion_;
    QString nifEntrada_;
    int campoDentro_ = -1; // the field entered and not yet left
    QLabel* imBrw_ = nullptr;
};
