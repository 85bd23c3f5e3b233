#pragma once

#include "forms/output/diseno_telematico.h"

#include <QDate>
#include <QString>
#include <QStringList>

class ImpresoCargado;
class RegistroDatos;

// What the filling of page records reads besides the layout: the loaded form, the current
// taxpayer (and partner), the model and option of the run, and what the codes keep between lines.
struct EstadoRegistro {
    const ImpresoCargado* impreso = nullptr;
    const RegistroDatos* contribuyente = nullptr;
    const RegistroDatos* socio = nullptr;
    QString modelo;
    int opcion = 4;                          // 0 PDF, 4 telematic
    QString formato = QStringLiteral("0.000"); // number format of every writer
    // Kind of payment: 0 nothing to pay, 1 without bank account, 2 with it, 3 direct debit.
    int tipoDeclaracion = 0;
    QString valorE193;
    QDate hoy;
    // One text per line that could not be filled ("Casilla01: ..."). A file with any is not whole.
    QStringList errores;
};

// An amount as the file carries it: rounded once to the cent, so that its sign and its digits
// are those of one number (-0.004 is a zero, never "N" and zeros). The kind of result a return
// declares is read from the same amount.
double ImporteDelFichero(double valor);

// Fills one layout line into the page record (blanks of the page's length, written from the
// line's 1-based start for at most its length). Marks the page as having data when the field
// carries a value. A fault (a box outside the form) leaves the record as it was and is added to
// estado.errores.
void GenerarRegistroHoja(const LineaDisenoTelematico& linea, int paginaDiseno, int indice,
                         QString& registro, bool& conDatos, EstadoRegistro& estado);

// Fills every line of a layout page into the record, from the first line to the first numbered
// 0, passing over those left out (start 0 or the leave-out flag).
void RellenarRegistroHoja(const DisenoTelematico& diseno, int pagina, QString& registro,
                          bool& conDatos, EstadoRegistro& estado);

// The self-assessments' "A deducir" box, which the form reserves to a complementary return: an
// amount typed there without the return marked complementary is added to estado.errores.
void ComprobarSoloComplementaria(EstadoRegistro& estado);
