#pragma once

#include <QList>
#include <QString>
#include <functional>

// The dispatch table of the main window: what each option label and each menu item does. The
// windows and listings belong to the subsystems above the core, which register their openers here
// at start-up; an option whose window is not registered answers through the table's "not
// available" entry.

// A window or listing as the main window asks for it.
struct Apertura {
    QString ventana;    // "ImpresosPan", "EntradaDatos", "ListadoDiario" ...
    QString tag;        // the window's Tag
    QString parametros; // the window's Parametros, or the listing's argument
    int carpeta = -1;   // the taxpayer window's folder to open; -1 none

    Apertura() = default;
    explicit Apertura(QString ventana_, QString tag_ = {}, QString parametros_ = {},
                      int carpeta_ = -1)
        : ventana(std::move(ventana_)), tag(std::move(tag_)), parametros(std::move(parametros_)),
          carpeta(carpeta_) {}

    bool operator==(const Apertura&) const = default;
};
using Abridor = std::function<void(const Apertura&)>;

enum class Accion {
    Ventana,      // opens the window of `apertura`
    Listado,      // runs the listing of `apertura`, first put among the favourites
    Utilidad,     // a database utility: the databases are closed around its window
    Menu,         // pops up the menu named in `destino`
    Opcion,       // runs the option label numbered in `destino`
    Familia,      // hands over to the family program of the label
    Propia,       // an operation of the main window itself, named in `destino`
    NoDisponible, // "La opción no está disponible en esta versión ..."
    Ninguna,
};

struct EntradaOpcion {
    QString clave;  // the control: "LbOp(9)", "MnEpi(5)"
    QString titulo; // its caption
    Accion accion = Accion::Ninguna;
    Apertura apertura;
    QString destino;
    bool contribuyente = false; // a taxpayer must exist first
    bool activa = true;         // a disabled label answers no clicks; a favourite still runs it
    bool visible = true;
};

namespace Opciones {

// Every option label and menu item, in the order the window lays them out.
const QList<EntradaOpcion>& Tabla();
const EntradaOpcion* Buscar(const QString& clave);
QString ClaveLbOp(int indice);
// The index in a key: 9 for "LbOp(9)", 5 for "MnEpi(5)".
int IndiceDeClave(const QString& clave);

// The opener of a window or listing, by its name.
void Registrar(const QString& ventana, Abridor abridor);
bool Registrada(const QString& ventana);
// Whether this version has what the option or menu item runs: the window or listing it opens is
// registered, the option it stands for is included, or it is the main window's own. An option
// that only answers that it is not available, or that does nothing, is not included.
bool Incluida(const QString& clave);
// The entry for windows nobody registered: by default the notice that this version does not
// include the option.
void FijarNoDisponible(Abridor abridor);
// Forgets every opener and service registered (the tests start from nothing).
void QuitarRegistros();
void Abrir(const Apertura& apertura);

// "E" opens the taxpayer window, at the folder given; "M" the entry window; anything else nothing.
void LlamarOpcion(const QString& letra, int carpeta = -1);

// What the subsystems above provide to the main window besides windows. Unset members do
// nothing; an unset taxpayer check is HayContribuyentes of the current-taxpayer context.
struct Servicios {
    std::function<bool()> hayContribuyentes; // false after telling the user there are none
    std::function<void()> cargarFavoritos;
    std::function<void()> guardarFavoritos;
    std::function<void(int)> anadirFavorito; // an option label's index
    // Whether the update utility verified the update program it recorded; nothing unverified is
    // ever started.
    std::function<bool(const QString&)> actualizacionVerificada;
};
Servicios& ServiciosPrincipal();

bool HayContribuyentes();

} // namespace Opciones
