#pragma once

// A form of the benchmarks' taxpayer loaded as the form window loads it, with what the import
// of its data reads: the installation's data file, the taxpayer and the day of the import.

#include "core/bases_datos.h"
#include "core/contribuyente_actual.h"
#include "core/globales.h"
#include "forms/engine/impreso_almacenado.h"
#include "forms/engine/impreso_cargado.h"
#include "forms/engine/registro_datos.h"
#include "forms/engine/servicios_impreso.h"
#include "forms/import/importar_modelo.h"
#include "platform/text/importe.h"

#include <QDate>

#include <stdexcept>

class ImpresoBench {
public:
    ImpresoBench(const QString& modelo, const QString& periodo, const QString& codigo,
                 const QDate& hoy)
        : contribuyente_(RsContribuyentes), almacen_(Espacio(), DbDatos, DbLegal) {
        impreso.contexto.modelo = modelo;
        impreso.contexto.periodo = periodo;
        impreso.contexto.codigo = codigo;
        impreso.contexto.tag = u'T' + modelo;
        impreso.contexto.contribuyente = &contribuyente_;
        if (!almacen_.AbrirFicheros() || !almacen_.CargarImpreso(impreso))
            throw std::runtime_error("no se carga el " + modelo.toStdString());
        datos.codigoContribuyente = codigo;
        datos.periodo = periodo;
        datos.codigoModelo = modelo;
        datos.participacion = Importe::desdeEntero(100);
        datos.impreso = &impreso;
        datos.prefijo = QStringLiteral("E");
        datos.identificador = codigo;
        fuente.datos = &DbDatos;
        fuente.contribuyente = &contribuyente_;
        fuente.pathDatos = PathDatos;
        fuente.hoy = hoy;
    }

    ImpresoCargado impreso;
    ImportacionImpreso datos;
    FuenteImportacion fuente;

private:
    RegistroRecordset contribuyente_;
    ImpresoAlmacenado almacen_;
};
