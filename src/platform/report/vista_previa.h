#pragma once

#include "platform/report/maquetacion.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;

namespace Informes {

// The preview of a laid-out report: one page at a time, with page navigation, zoom, print and
// save as PDF. Keys: PgUp and PgDown page, Home and End first and last page, Ctrl++ and Ctrl+-
// zoom, Esc closes.
class VistaPrevia : public QDialog {
    Q_OBJECT
public:
    // The zoom steps offered, as fractions of the real size.
    static const QList<double> kZooms;

    explicit VistaPrevia(Maquetacion maquetacion, QWidget* padre = nullptr);

    int pagina() const { return pagina_; } // from 0
    double zoom() const { return zoom_; }
    const Maquetacion& maquetacion() const { return maquetacion_; }

    void irAPagina(int pagina);
    void ponerZoom(double zoom);
    void acercar();
    void alejar();
    // Through the dialog service; a cancelled dialog does nothing. Failures are shown.
    void imprimir();
    void guardarPdf();

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void mostrar();

    Maquetacion maquetacion_;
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
void VerInforme(const Maquetacion& maquetacion, QWidget* padre = nullptr);

} // namespace Informes
