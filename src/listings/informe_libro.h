#pragma once

#include "platform/report/informe.h"

#include <QString>

// What every official book prints around its rows: the page header with the title, the year, the
// taxpayer and the activity, and the page footer with the date it was printed and "Página X de Y".

struct CabeceraLibro {
    QString titulo;    // LbTitulo
    QString nif;       // LbNif
    QString nombre;    // LbNom
    QString actividad; // LbAct
};

// The books are landscape A4 with 10 mm margins: this wide between them.
inline constexpr double kAnchoLibro = 277;
// The height of a detail row, and of a heading line.
inline constexpr double kAltoFilaLibro = 4.2;

// A landscape report titled as the book, its page header filled down to where the column
// headings go (returned: the y they start at) and its page footer.
Informes::Informe InformeLibro(const CabeceraLibro& cabecera, double* yTitulos = nullptr);

// The taxpayer of the code as the books head it: its NIF and its full name (nothing when the code
// names none).
CabeceraLibro CabeceraContribuyente(const QString& codigo);

// A column heading: small bold type, wrapped onto two lines inside its column.
Informes::Elemento& TituloColumna(Informes::Banda& banda, const QString& texto, double x,
                                  double ancho, double y);
