#pragma once

#include "core/tratar_error.h"
#include "forms/engine/impreso_cargado.h"
#include "platform/db/base_datos.h"

#include <QList>
#include <QString>
#include <deque>
#include <initializer_list>

class EspacioTrabajo;

// A box of a form built in memory: page, box number, type letter, definition and value. The
// boxes of a page take the slots in the order given.
struct CampoPrueba {
    CampoPrueba(int hoja_, int numero_, char tipo_, QString calculo_ = {}, double nume_ = 0,
                QString alfa_ = {}, int numCar_ = 20)
        : hoja(hoja_), numero(numero_), tipo(tipo_), calculo(std::move(calculo_)), nume(nume_),
          alfa(std::move(alfa_)), numCar(numCar_) {}
    int hoja;
    int numero;
    char tipo;
    QString calculo;
    double nume;
    QString alfa;
    int numCar;
};

// Fills the form with the boxes (as a load would, without initial values) and cuts it to its
// last page.
void MontarImpreso(ImpresoCargado& impreso, std::initializer_list<CampoPrueba> campos);
void MontarImpreso(ImpresoCargado& impreso, const QList<CampoPrueba>& campos);

// Records every error reported and answers from a list (0 once the list is used up).
class InformadorGrabado : public InformadorErrores {
public:
    struct Informe {
        QString modulo;
        QString procedimiento;
        QString contexto;
        long numero;
    };
    InformadorGrabado();
    ~InformadorGrabado() override;
    void responder(int respuesta) { respuestas_.push_back(respuesta); }
    const QList<Informe>& informes() const { return informes_; }
    int tratar(const QString& modulo, const QString& procedimiento, const QString& contexto,
               const ErrorSistema& error) override;

private:
    InformadorErrores* anterior_;
    std::deque<int> respuestas_;
    QList<Informe> informes_;
};

// Creates the named tables of one of the schema files ("LEGAL16.sql", "RUK16.sql") in a new
// database, with their indexes.
BaseDatos CrearBaseConTablas(EspacioTrabajo& espacio, const QString& ruta, const QString& esquema,
                             const QStringList& tablas);
