/*
 * A fixed SQL catalog for the fuzz harnesses, built once in the constructor. Tables are registered
 * through anadir and looked up through tabla, which returns a copy of the first table whose plain
 * name matches ignoring case, or nullopt. Each table keeps both its plain name and a
 * schema-qualified, quoted SQL name.
 */
#pragma once

#include "platform/db/sql/traductor_sql.h"

// The tables the SQL harnesses name: every field type, one table in an attached database, names
// with blanks and leading digits, as the program's own tables have.
class CatalogoFuzz : public SqlJet::Catalogo {
public:
    // Registers five tables: four in schema "main" and Contribuyentes in "gen". Within each table,
    // fields keep the order written here.
    CatalogoFuzz() {
        using namespace TipoCampo;
        anadir("main", "Movimientos",
               {{"Codigo", Texto, 9},
                {"Contador", Largo, 4},
                {"Fecha", Fecha, 8},
                {"Concepto", Texto, 50},
                {"ImporteFactura", Moneda, 8},
                {"Retencion", Moneda, 8},
                {"TipoIG", Texto, 1},
                {"ClaseMov", Texto, 1},
                {"PorcentajeIva1", Doble, 8},
                {"Pagado", SiNo, 1},
                {"Nota", Memo, 0},
                {"Nivel", Byte, 1},
                {"Orden", Entero, 2},
                {"Tasa", Simple, 4}});
        anadir("main", "ClientesProveedores",
               {{"Codigo", Texto, 9},
                {"Nif", Texto, 15},
                {"Nombre", Texto, 50},
                {"VolumenVentas", Moneda, 8}});
        anadir("main", "Modulos Empresariales", {{"Codigo", Texto, 9}, {"Epigrafe", Texto, 10}});
        anadir("main", "347Ingreso", {{"Codigo", Texto, 9}, {"Importe", Moneda, 8}});
        anadir("gen", "Contribuyentes",
               {{"Codigo", Texto, 9},
                {"Nif", Texto, 15},
                {"Nombre", Texto, 40},
                {"IvaMensual", Texto, 2},
                {"Alta", Fecha, 8}});
    }

    // A linear search in insertion order, so "movimientos" finds "Movimientos". If two tables
    // shared a name, the earlier one would win.
    std::optional<Tabla> tabla(const QString& nombre) const override {
        for (const Tabla& t : tablas)
            if (t.nombre.compare(nombre, Qt::CaseInsensitive) == 0) return t;
        return std::nullopt;
    }

    // One field as written in the constructor. tipo takes a TipoCampo constant and tamano its
    // size; the Memo field is given 0.
    struct Campo {
        const char* nombre;
        int tipo;
        int tamano;
    };
    void anadir(const char* esquema, const char* nombre, std::initializer_list<Campo> campos) {
        Tabla t;
        t.nombre = QString::fromUtf8(nombre);
        // Quoting the name keeps tables with blanks or a leading digit usable. For example, "main"
        // with "347Ingreso" gives main."347Ingreso".
        t.nombreSql = QString::fromUtf8(esquema) + QStringLiteral(".\"") + t.nombre + u'"';
        for (const Campo& c : campos) {
            DefinicionCampo d;
            d.nombre = QString::fromUtf8(c.nombre);
            d.tipo = c.tipo;
            d.tamano = c.tamano;
            t.campos.append(d);
        }
        tablas.append(t);
    }

    // Filled only by anadir, in call order, and read by tabla.
    QList<Tabla> tablas;
};
