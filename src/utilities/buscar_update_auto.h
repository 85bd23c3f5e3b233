#pragma once

#include "platform/shell/http.h"

#include <QDialog>
#include <array>
#include <functional>

class QLabel;
class QPushButton;
class QUrl;

// "Actualizador de Versiones - Automático": shows the installed version and, when [General]
// DirURL of the shared INI is an https address, reads the version page there (waiting at most 30
// seconds) and tells whether a later version is published; "&Ver Novedades ..." then opens that
// page in the browser. Nothing is downloaded: a new version is installed from its package with
// the manual updater. ValorBrw is always left empty.
class BuscarUpdateAuto : public QDialog {
    Q_OBJECT
public:
    explicit BuscarUpdateAuto(QWidget* padre = nullptr);

    // 0 the notice, 1 the state of the check.
    QLabel* Lb(int indice) const { return etiquetas_.at(indice); }
    QPushButton* CmNovedades() const { return novedades_; }
    QPushButton* CmSalir() const { return salir_; }

    // How the version page is read; the tests put a reader of their own. An empty one goes back
    // to Http::Leer.
    using LectorPagina = std::function<Http::Respuesta(const QUrl& direccion, int milisegundos)>;
    static void FijarLector(LectorPagina lector);

    // The check run when the window first shows.
    void ActualizarVersion();

protected:
    void showEvent(QShowEvent* evento) override;

private:
    std::array<QLabel*, 2> etiquetas_{};
    QPushButton* novedades_ = nullptr;
    QPushButton* salir_ = nullptr;
    QString pagina_;
    bool activada_ = false;
};
