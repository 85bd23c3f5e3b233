#pragma once

#include "platform/db/recordset.h"
#include "platform/report/fuente_filas.h"
#include "platform/report/informe.h"

#include <QString>
#include <functional>

// The reports of the master-data listings: the taxpayers of a range of codes, one taxpayer's
// clients or suppliers with their yearly and quarterly volumes, and one taxpayer's capital goods.
// Landscape A4; the page footer prints the date, the firm's name (not on the capital goods) and
// "Página X de Y".

// The rows of a recordset with one more field worked out from each.
Informes::FilasLista FilasConCampo(Recordset& rs, const QString& campo,
                                   const std::function<QVariant(const Recordset&)>& calcular);

// "Contribuyentes": code, NIF, name (the field vNom), address, number, postcode, town, phone.
Informes::Informe InformeContribuyentes();
// The taxpayers' rows: their fields and vNom, the full name, Null parts taken as empty.
Informes::FilasLista FilasContribuyentes(Recordset& rs);

// "Listado de Clientes" or "Listado de Proveedores"; codigo the line under the title ("Código  "
// and the taxpayer); mayores adds the note that only the large ones are listed.
Informes::Informe InformeClientesProveedores(bool proveedores, const QString& codigo,
                                             bool mayores);

// "Bienes de Inversión ": the taxpayer's NIF and name under the title, the goods' rows with their
// accumulated depreciation (the field vAcumulada) and the totals.
Informes::Informe InformeBienesInversion(const QString& nif, const QString& nombre);
// The goods' rows: their fields and vAcumulada, the year's depreciation and the earlier years'.
Informes::FilasLista FilasBienesInversion(Recordset& rs);
