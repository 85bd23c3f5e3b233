#pragma once

#include "platform/report/maquetacion.h"
#include "platform/report/salida_informe.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;

namespace Informes {

struct OpcionesVista {
    // The window opens maximised: a wide book reads at a glance.
    bool maximizada = false;
    // Printing and saving paint or write their pages under it; unset, without progress.
    ConProgreso conProgreso;
};

// The preview of a laid-out report: one page at a time, with page navigation, zoom, print and
// save as a PDF, a spreadsheet or a text (exportar_informe.h). Keys: PgUp and PgDown page, Home and End first and last page, Ctrl++ and Ctrl+-
// zoom, Esc closes.
class VistaPrevia : public QDialog {
    Q_OBJECT
public:
    // The zoom steps offered, as fractions of the real size.
    static const QList<double> kZooms;

    explicit VistaPrevia(Maquetacion maquetacion, QWidget* padre = nullptr,
                         OpcionesVista opciones = {});

    int pagina() const { return pagina_; } // from 0
    double zoom() const { return zoom_; }
    const Maquetacion& maquetacion() const { return maquetacion_; }

    void irAPagina(int pagina);
    void ponerZoom(double zoom);
    void acercar();
    void alejar();
    // Through the dialog service; a cancelled dialog does nothing. Failures are shown; a step the
    // user stopped in the progress leaves no file and says nothing.
    void imprimir();
    // "Guardar como": the format by the filter chosen, the name ending in its extension.
    void guardarComo();

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void mostrar();

    void pintarConProgreso(const std::function<void(const AlProgresar&)>& paso);

    Maquetacion maquetacion_;
    OpcionesVista opciones_;
    int pagina_ = 0;
    double zoom_ = 1.0;
    QLabel* hoja_ = nullptr;
    QScrollArea* desplazamiento_ = nullptr;
    QLabel* paginaDe_ = nullptr;
    QComboBox* zooms_ = nullptr;
    QPushButton* primera_ = nullptr;
    QPushButton* anterior_ = nullptr;
    QPushButton* siguiente_ = nullptr;
    QPushButton* ultima_ = nullptr;
};

// Shows a laid-out report in a modal preview.
void VerInforme(const Maquetacion& maquetacion, QWidget* padre = nullptr,
                OpcionesVista opciones = {});

} // namespace Informes
