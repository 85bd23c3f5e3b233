#include "catalogo_prueba.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace TipoCampo;

DefinicionCampo CampoPrueba(const char* nombre, int tipo, int tamano) {
    DefinicionCampo c;
    c.nombre = QString::fromUtf8(nombre);
    c.tipo = tipo;
    c.tamano = tamano;
    return c;
}

CatalogoPrueba::CatalogoPrueba() {
    anadir(u"main"_s, u"Movimientos"_s,
           {CampoPrueba("Codigo", Texto, 9), CampoPrueba("Contador", Largo),
            CampoPrueba("Fecha", Fecha), CampoPrueba("Concepto", Texto, 50),
            CampoPrueba("ImporteFactura", Moneda), CampoPrueba("Retencion", Moneda),
            CampoPrueba("TipoIG", Texto, 1), CampoPrueba("ClaseMov", Texto, 1),
            CampoPrueba("NumeroFactura", Texto, 20), CampoPrueba("PorcentajeIva1", Doble),
            CampoPrueba("Pagado", SiNo), CampoPrueba("NifClienteProveedor", Texto, 15)});
    anadir(u"main"_s, u"ClientesProveedores"_s,
           {CampoPrueba("Codigo", Texto, 9), CampoPrueba("Contador", Largo),
            CampoPrueba("Nif", Texto, 15), CampoPrueba("Nombre", Texto, 50),
            CampoPrueba("VolumenVentas", Moneda), CampoPrueba("PorcentajeIva", Doble)});
    anadir(u"main"_s, u"ClaseMovimientos"_s,
           {CampoPrueba("ClaseMov", Texto, 1), CampoPrueba("DescripcionMov", Texto, 40)});
    anadir(u"main"_s, u"Modulos Empresariales"_s,
           {CampoPrueba("Codigo", Texto, 9), CampoPrueba("Epigrafe", Texto, 10),
            CampoPrueba("NetoTrimestre1", Moneda)});
    anadir(u"main"_s, u"347Ingreso"_s,
           {CampoPrueba("Codigo", Texto, 9), CampoPrueba("Importe", Moneda)});
    anadir(u"gen"_s, u"Contribuyentes"_s,
           {CampoPrueba("Codigo", Texto, 9), CampoPrueba("Nif", Texto, 15),
            CampoPrueba("Apellido1", Texto, 40), CampoPrueba("Apellido2", Texto, 40),
            CampoPrueba("Nombre", Texto, 40), CampoPrueba("Apl1", Entero)});
}

void CatalogoPrueba::anadir(const QString& esquema, const QString& nombre,
                            QList<DefinicionCampo> campos) {
    Tabla t;
    t.nombre = nombre;
    t.nombreSql = esquema + u".\""_s + nombre + u'"';
    t.campos = std::move(campos);
    tablas.append(t);
}

std::optional<SqlJet::Catalogo::Tabla> CatalogoPrueba::tabla(const QString& nombre) const {
    for (const Tabla& t : tablas)
        if (t.nombre.compare(nombre, Qt::CaseInsensitive) == 0) return t;
    return std::nullopt;
}

namespace {

QString TipoSqlite(const DefinicionCampo& c) {
    switch (c.tipo) {
    case Texto:
    case Memo:
        return u"TEXT COLLATE ES"_s;
    case Doble:
    case Simple:
        return u"REAL"_s;
    case Fecha:
        return u"TEXT"_s;
    default:
        return u"INTEGER"_s;
    }
}

} // namespace

BaseMemoria::BaseMemoria(const CatalogoPrueba& c) : catalogo(c) {
    EXPECT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    SqlJet::RegistrarFunciones(db);
    sql(u"ATTACH ':memory:' AS gen"_s);
    for (const auto& t : catalogo.tablas) {
        QStringList campos;
        for (const DefinicionCampo& campo : t.campos)
            campos.append(u'"' + campo.nombre + u"\" "_s + TipoSqlite(campo));
        sql(u"CREATE TABLE "_s + t.nombreSql + u" ("_s + campos.join(u", "_s) + u')');
    }
}

BaseMemoria::~BaseMemoria() {
    sqlite3_close(db);
}

void BaseMemoria::sql(const QString& texto) {
    char* error = nullptr;
    const int rc = sqlite3_exec(db, texto.toUtf8().constData(), nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << texto.toStdString() << ": " << (error ? error : "");
    sqlite3_free(error);
}

QStringList BaseMemoria::jet(const QString& texto, const QVariantList& parametros) {
    const SqlJet::Traduccion t = SqlJet::Traducir(texto, catalogo);
    sqlite3_stmt* st = nullptr;
    const QByteArray sqlUtf8 = t.sql.toUtf8();
    if (sqlite3_prepare_v2(db, sqlUtf8.constData(), -1, &st, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << t.sql.toStdString() << ": " << sqlite3_errmsg(db);
        return {};
    }
    for (int i = 0; i < parametros.size(); ++i) {
        const QVariant& p = parametros[i];
        if (p.typeId() == QMetaType::QString) {
            const QByteArray u = p.toString().toUtf8();
            sqlite3_bind_text(st, i + 1, u.constData(), int(u.size()), SQLITE_TRANSIENT);
        } else if (p.typeId() == QMetaType::Double) {
            sqlite3_bind_double(st, i + 1, p.toDouble());
        } else {
            sqlite3_bind_int64(st, i + 1, p.toLongLong());
        }
    }
    QStringList filas;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        QStringList columnas;
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            if (sqlite3_column_type(st, c) == SQLITE_NULL)
                columnas.append(u"<null>"_s);
            else
                columnas.append(
                    QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c))));
        }
        filas.append(columnas.join(u'|'));
    }
    if (rc != SQLITE_DONE) ADD_FAILURE() << t.sql.toStdString() << ": " << sqlite3_errmsg(db);
    sqlite3_finalize(st);
    return filas;
}

QVariant BaseMemoria::valor(const QString& texto) {
    sqlite3_stmt* st = nullptr;
    QVariant v;
    if (sqlite3_prepare_v2(db, texto.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << texto.toStdString() << ": " << sqlite3_errmsg(db);
        return v;
    }
    if (sqlite3_step(st) == SQLITE_ROW) {
        switch (sqlite3_column_type(st, 0)) {
        case SQLITE_INTEGER:
            v = sqlite3_column_int64(st, 0);
            break;
        case SQLITE_FLOAT:
            v = sqlite3_column_double(st, 0);
            break;
        case SQLITE_TEXT:
            v = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            break;
        default:
            break;
        }
    }
    sqlite3_finalize(st);
    return v;
}
