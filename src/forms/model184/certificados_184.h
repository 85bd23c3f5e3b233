#pragma once

// The members' notices (form "008"): one sheet a member, filled from the model 184 return, the
// taxpayer and the date of signature; the form window's import of models 008 and 184.

#include "forms/engine/registro_datos.h"
#include "forms/model184/almacen_184.h"

#include <QList>
#include <QString>

class ImpresoCargado;
class QPagedPaintDevice;
struct ImportacionImpreso;

inline constexpr int kHojasCertificado184 = 25;

// What a notice takes of the taxpayer.
struct ContribuyenteCertificado184 {
    QString siglas, escalera, piso, puerta, telefono, administracion;
};
// The taxpayer's, from its record (the form's own, never the row a chooser left current).
ContribuyenteCertificado184 ContribuyenteCertificado184De(const RegistroDatos& contribuyente);

// Sheet `hoja` of the notices filled for one member. A blank or wrong date of signature leaves
// the date boxes (41 to 43 and 46 to 48) empty.
void RellenarCertificado184(ImpresoCargado& impreso, int hoja, const Fila184& caratula,
                            const Fila184& socio, const ContribuyenteCertificado184& contribuyente);

// Every member's notice, one a page, over the form's picture (sheet 1's boxes as the pattern).
void PintarCertificados184(QPagedPaintDevice& destino, const ImpresoCargado& impreso,
                           const QString& carpeta, const Fila184& caratula,
                           const QList<Fila184>& socios,
                           const ContribuyenteCertificado184& contribuyente);

// The import of the form window for models 008 and 184. 008: the members of the code's return
// on sheets 1 to 25; over 25, the notice, and then every member's notice printed once through
// the print dialog. 184: only says when the taxpayer has no partners.
void CargarValImportar184(ImportacionImpreso& datos);
