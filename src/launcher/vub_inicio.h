#pragma once

#include <QString>
#include <QWidget>

class QFrame;
class QLabel;

namespace Vub {

// The launcher's window: the family's five programs as picture buttons, the shared data
// directory (a click changes the directories) and the family's web and mail links. Closing it
// ends the launcher.
class VubInicio : public QWidget {
    Q_OBJECT
public:
    explicit VubInicio(QWidget* parent = nullptr);

    // Lb(i) is laid over the picture Im(i), one pixel larger on every side, and takes its clicks.
    QLabel* Lb(int indice) const { return lb_[indice]; }
    QLabel* Im(int indice) const { return im_[indice]; }
    QFrame* Sh() const { return sh_; }
    QLabel* LbEjer() const { return lbEjer_; }
    QLabel* LbPathDatos() const { return lbPathDatos_; }
    QLabel* LbWWW() const { return lbWWW_; }
    QLabel* LbMail() const { return lbMail_; }
    // The whole text of LbPathDatos, which shows a long path shortened in the middle.
    QString textoPathDatos() const { return textoPathDatos_; }
    // The button under the highlight, -1 for none.
    int resaltado() const { return resaltado_; }

    // Reads the shared directories and shows the data directory; on the first run records the
    // launcher's own directory as the program directory and creates the data directory.
    void PresentarPathDatos();
    // The database engine check; on failure the window about missing components tells which step
    // failed.
    bool ComprobarRunTime();
    void EjecutarAplicacion(int indice);
    void EjecutarCopiaSeguridad();
    void CambiarDirectorios();
    void EnviarCorreo(const QString& direccion);
    // An update of the program directory stopped half-way is finished or undone, and the user
    // told which; false when the launcher's own file was replaced, or another program is still
    // changing the program files, and it has to end.
    bool RecuperarActualizacion();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void pulsar(int indice);
    void sobreBoton(int indice);
    void sobreEnlace(QLabel* enlace);
    void sobreFondo();
    void resaltar(int indice);
    void arrancar(int indice, const QString& noEncontrado);

    QLabel* lb_[5];
    QLabel* im_[5];
    QFrame* sh_;
    QLabel* lbEjer_;
    QLabel* lbPathDatos_;
    QLabel* lbWWW_;
    QLabel* lbMail_;
    QSize diseno_;
    int resaltado_ = -1;
    QString programas_;
    QString textoPathDatos_;
};

} // namespace Vub
