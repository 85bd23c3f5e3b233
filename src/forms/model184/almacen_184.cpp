#include "forms/model184/almacen_184.h"

#include "core/bases_datos.h"
#include "core/rutinas_tablas.h"
#include "core/tratar_error.h"
#include "platform/db/constantes_dao.h"
#include "platform/report/fila.h"

namespace {

QVariant Inicial(const Casilla184& c) {
    switch (c.tipo) {
    case Tipo184::Texto:
        return QStringLiteral(" ");
    case Tipo184::Largo:
        return qlonglong(0);
    case Tipo184::Moneda:
        return QVariant::fromValue(Importe());
    case Tipo184::Fecha:
        return QVariant();
    }
    return {};
}

// A stored value in the row's types: money as Importe whatever the file held.
QVariant Leido(const Casilla184& c, const QVariant& v) {
    if (v.isNull()) return c.tipo == Tipo184::Texto ? QVariant(QString()) : QVariant();
    switch (c.tipo) {
    case Tipo184::Moneda:
        return QVariant::fromValue(Informes::ImporteDeValor(v));
    case Tipo184::Largo:
        return v.toLongLong();
    case Tipo184::Fecha:
        return v.toDate();
    case Tipo184::Texto:
        return v.toString();
    }
    return v;
}

Fila184 LeerFila(const Recordset& rs, int hoja) {
    Fila184 f;
    if (hoja > 0) f.contador = static_cast<long>(rs.value(QStringLiteral("Contador")).toLongLong());
    for (const Casilla184& c : CasillasHoja184(hoja))
        f.valores.insert(c.nombreColumna(), Leido(c, rs.value(c.nombreColumna())));
    return f;
}

void EscribirFila(Recordset& rs, int hoja, const Fila184& fila) {
    for (auto it = fila.valores.cbegin(); it != fila.valores.cend(); ++it) {
        const Casilla184* c = CasillaDeColumna184(hoja, it.key());
        if (!c) continue; // Codigo and Contador are the store's own
        rs.setValue(c->nombreColumna(), it.value());
    }
}

QString SelectCodigo(int hoja) {
    return QStringLiteral("SELECT * FROM [") + Tabla184(hoja) + QStringLiteral("] WHERE Codigo = ?");
}

} // namespace

Importe Fila184::importe(const QString& columna) const {
    return Informes::ImporteDeValor(valores.value(columna));
}

Fila184 FilaInicial184(int hoja) {
    Fila184 f;
    for (const Casilla184& c : CasillasHoja184(hoja)) f.valores.insert(c.nombreColumna(), Inicial(c));
    return f;
}

bool AbrirFicheros184(BaseDatos& db) {
    for (int hoja = 0; hoja < kHojas184; ++hoja) {
        const QString tabla = Tabla184(hoja);
        if (ExisteTabla(db, tabla)) continue;
        if (!ConReintento(QStringLiteral(" Modelo 184"), QStringLiteral("CrearTabla()"), tabla,
                          [&] { CrearTablaDatos(db, tabla); })) {
            db.tableDefs().refresh();
            return false;
        }
    }
    return true;
}

std::optional<Fila184> LeerCaratula184(const BaseDatos& db, const QString& codigo) {
    BaseDatos base = db; // a handle: the same database
    Recordset rs = base.openRecordset(SelectCodigo(0), {codigo}, TipoRecordset::Snapshot);
    if (rs.eof()) return std::nullopt;
    return LeerFila(rs, 0);
}

QList<Fila184> LeerFilas184(const BaseDatos& db, int hoja, const QString& codigo) {
    QList<Fila184> filas;
    BaseDatos base = db;
    Recordset rs = base.openRecordset(
        SelectCodigo(hoja) + QStringLiteral(" ORDER BY Contador"), {codigo}, TipoRecordset::Snapshot);
    for (; !rs.eof(); rs.moveNext()) filas.append(LeerFila(rs, hoja));
    return filas;
}

Declaracion184 LeerDeclaracion184(const BaseDatos& db, const QString& codigo) {
    Declaracion184 d;
    d.caratula = LeerCaratula184(db, codigo);
    d.rentasI = LeerFilas184(db, 1, codigo);
    d.rentasII = LeerFilas184(db, 2, codigo);
    d.socios = LeerFilas184(db, 3, codigo);
    return d;
}

void GuardarCaratula184(BaseDatos& db, const QString& codigo, const Fila184& fila) {
    Recordset rs = db.openRecordset(SelectCodigo(0), {codigo}, TipoRecordset::Dynaset);
    if (rs.eof()) {
        rs.addNew();
        rs.setValue(QStringLiteral("Codigo"), codigo);
    } else {
        rs.edit();
    }
    EscribirFila(rs, 0, fila);
    rs.update();
}

long GuardarFila184(BaseDatos& db, int hoja, const QString& codigo, const Fila184& fila) {
    if (fila.contador == 0) {
        Recordset rs = db.openRecordset(Tabla184(hoja), TipoRecordset::Tabla);
        rs.addNew();
        rs.setValue(QStringLiteral("Codigo"), codigo);
        EscribirFila(rs, hoja, fila);
        IniCamposRegistro(rs);
        rs.update();
        rs.setBookmark(rs.lastModified());
        return static_cast<long>(rs.value(QStringLiteral("Contador")).toLongLong());
    }
    Recordset rs = db.openRecordset(SelectCodigo(hoja) + QStringLiteral(" AND Contador = ?"),
                                    {codigo, qlonglong(fila.contador)}, TipoRecordset::Dynaset);
    if (rs.eof()) return 0;
    rs.edit();
    EscribirFila(rs, hoja, fila);
    rs.update();
    return fila.contador;
}

bool EliminarFila184(BaseDatos& db, int hoja, const QString& codigo, long contador) {
    db.execute(QStringLiteral("DELETE FROM [") + Tabla184(hoja) +
                   QStringLiteral("] WHERE Codigo = ? AND Contador = ?"),
               {codigo, qlonglong(contador)});
    return db.recordsAffected() > 0;
}

long GuardarNumeroSocios184(BaseDatos& db, const QString& codigo) {
    const long socios = db.contarFilas(QStringLiteral("SELECT Codigo FROM [Socios184] WHERE Codigo = ?"),
                                       {codigo});
    db.execute(QStringLiteral("UPDATE [Caratula184] SET NumTotalReg = ? WHERE Codigo = ?"),
               {qlonglong(socios), codigo});
    return socios;
}

void EliminarDeclaracion184(BaseDatos& db, const QString& codigo) {
    EnTransaccion(Espacio(), [&] {
        for (int hoja = 0; hoja < kHojas184; ++hoja)
            db.execute(QStringLiteral("DELETE FROM [") + Tabla184(hoja) +
                           QStringLiteral("] WHERE Codigo = ?"),
                       {codigo});
    });
}
