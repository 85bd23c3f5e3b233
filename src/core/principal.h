#pragma once

#include <QHash>
#include <QStringList>
#include <QWidget>

class QAction;
class QLabel;
class QMenu;
class QToolButton;
struct EntradaOpcion;

// The main window: a panel of option labels grouped under titles, each dispatched through the
// option table to a window, a listing, a pop-up menu or the hand-over to another program. Its
// first activation runs the start-up; closing it asks first (unless the program ends by itself)
// and then ends the program.
class Principal : public QWidget {
    Q_OBJECT
public:
    // The program's arguments, without the program's own name.
    explicit Principal(QStringList argumentos = {}, QWidget* parent = nullptr);
    ~Principal() override;

    // The main window while it exists (other windows borrow its menus and caption).
    static Principal* Instancia();

    // Closing asks nothing while this is set: before the start-up and whenever the program ends
    // by itself.
    bool SalirSinPreguntar = true;
    int ProgramaAlSalir = -1; // the family label whose program starts at exit; -1 none
    bool ActualizacionPendiente = false;
    QString ComandoActualizacion;
    // "Movimientos" while the entry window pops up the official-books menu: the books then take
    // their limits from it.
    QString Tag;

    QLabel* LbOp(int indice) const; // nullptr for an index the window does not have
    QLabel* LbVer() const { return lbVer_; }
    QLabel* lbEjercicio() const { return lbEjercicio_; }
    QLabel* LbFecha() const { return lbFecha_; }
    QLabel* LbPathDatos() const { return lbPathDatos_; }
    QLabel* ImNav() const { return imNav_; }
    QLabel* ImTema() const { return imTema_; }
    // Mn(20) utilities, Mn(50) official books, Mn(60) more forms, Mn(100) earlier years,
    // Mn(110) favourites; or a submenu by name ("MnGenMov", "MnEpi", "MnCod", "MnBD").
    QMenu* Mn(int indice) const;
    QMenu* Menu(const QString& nombre) const;
    // A menu item by its key in the option table ("MnEpi(5)"), or of Mn(100) and Mn(110)
    // ("MnExes(0)", "MnFav(3)").
    QAction* Elemento(const QString& clave) const;

    // A click on an option label, also run by the favourites whatever the label's state.
    void LbOpClick(int indice);
    // An option label or menu item by its key in the option table.
    void EjecutarOpcion(const QString& clave);

    void AbrirTraspaso();
    void AccederAplicacion(int indice);
    void ActualizarVersion(const QString& comando);
    void ActualizarAutomatica();
    void ActualizarManual();
    void BuscarExesAnteriores();
    void CambiarDirectorio();

    // The start-up, on the first activation; later activations do nothing.
    void Activar();

Q_SIGNALS:
    // The window has unloaded: the program ends.
    void terminado();

protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void crearCabecera();
    void crearOpciones();
    void crearBarraInferior();
    void colocarBarraInferior();
    // The web page and support mail labels show their addresses once the INI file is known.
    void mostrarEnlaces();
    void crearMenus();
    QMenu* crearMenu(const QString& nombre, const QString& titulo);
    void resaltar(QLabel* etiqueta);
    void terminar();
    void descargar();
    void mostrarPathDatos();
    void ejecutarPropia(const QString& operacion);
    void ejecutarListado(int indice, const EntradaOpcion& entrada);

    QStringList argumentos_;
    QHash<int, QLabel*> lbOp_;
    QList<QLabel*> barras_; // the separators of the lower bar
    QHash<int, QString> textosBarra_; // the lower bar's captions whole, by option
    QHash<QString, QMenu*> menus_;
    QHash<QString, QAction*> elementos_;
    QLabel* lbVer_ = nullptr;
    QLabel* lbEjercicio_ = nullptr;
    QLabel* lbFecha_ = nullptr;
    QLabel* lbPathDatos_ = nullptr;
    QLabel* lbSalir_ = nullptr;
    QLabel* imNav_ = nullptr;
    QLabel* imTema_ = nullptr;
    QToolButton* imAyuda_ = nullptr;
    bool arrancado_ = false;
    bool descargado_ = false;
};
