#include "platform/db/constantes_dao.h"
#include "platform/db/recordset_impl.h"
#include "platform/db/valores.h"

#include <sqlite3.h>

using namespace ErroresJet;

namespace {

// The recordset's current row as a one-row table for the translator, so that a Find criterion
// in the program's dialect is judged by SQLite with the same rules as a WHERE clause.
class CatalogoFila : public SqlJet::Catalogo {
public:
    explicit CatalogoFila(Tabla tabla) : tabla_(std::move(tabla)) {}
    std::optional<Tabla> tabla(const QString& nombre) const override {
        if (nombre.compare(tabla_.nombre, Qt::CaseInsensitive) == 0)
            return tabla_;
        return std::nullopt;
    }

private:
    Tabla tabla_;
};

const QString kTablaFila = QStringLiteral("Recordset Actual");

} // namespace

RecordsetConsulta::RecordsetConsulta(std::shared_ptr<EstadoBase> base, const QString& sql,
                                     const QVariantList& parametros, int tipo, bool soloLectura,
                                     bool soloAnadir)
    : RecordsetImpl(std::move(base), tipo), sql_(sql), parametros_(parametros),
      soloAnadir_(soloAnadir) {
    nombre_ = sql;
    SqlJet::Opciones opciones;
    opciones.anadirRowid = tipo == TipoRecordset::Dynaset;
    traduccion_ = base_->traducir(sql, opciones);
    if (traduccion_.clase != SqlJet::Traduccion::Clase::Consulta || !traduccion_.tablaDestino.isEmpty())
        throw ErrorJet(OperacionNoValida);
    columnaRowid_ = traduccion_.columnaRowid;

    // A dynaset writes back to its base table when the query reads one table's rows.
    std::optional<TablaResuelta> tablaBase;
    if (tipo == TipoRecordset::Dynaset && columnaRowid_ >= 0 && !traduccion_.tablaBase.isEmpty())
        tablaBase = base_->resolver(traduccion_.tablaBase);
    QList<DefinicionCampo> campos;
    QVector<int> campoBase;
    for (const SqlJet::ColumnaResultado& c : traduccion_.columnas) {
        const int b = tablaBase ? tablaBase->tabla.campo(c.campoBase) : -1;
        DefinicionCampo d;
        if (b >= 0 && !c.campoBase.isEmpty()) {
            d = tablaBase->tabla.campos[b];
        } else {
            d.tipo = c.tipoCampo;
            d.atributos = 0;
        }
        d.nombre = c.nombre;
        campos.append(d);
        campoBase.append(c.campoBase.isEmpty() ? -1 : b);
    }
    int columna = 0;
    for (qsizetype i = 0; i < traduccion_.columnas.size(); ++i, ++columna) {
        if (columna == columnaRowid_)
            ++columna;
        columnaSql_.append(columna);
    }
    std::optional<EscrituraTabla> escritura;
    if (tablaBase)
        escritura.emplace(*cx_, tablaBase->alias, tablaBase->tabla);
    prepararCampos(campos, campoBase, std::move(escritura));
    soloLectura_ = soloLectura || tipo != TipoRecordset::Dynaset;
    ejecutar();
}

RecordsetConsulta::RecordsetConsulta(const RecordsetConsulta& otro) = default;

void RecordsetConsulta::ejecutar() {
    auto datos = std::make_shared<Datos>();
    // Read whole here, nothing else of the program's SQL run meanwhile: a kept statement.
    sqlite3_stmt* st = cx_->prepararConsulta(traduccion_.sql);
    QVector<QVariant> normalizados;
    ValoresCampo::EnlazarParametros(st, traduccion_.parametros, parametros_, normalizados);
    {
        Sentencia s(*cx_, st, OperacionSqlite::Lectura, nombre_);
        datos->filas.reiniciar(sqlite3_column_count(st));
        if (!soloAnadir_) {
            while (s.paso())
                datos->filas.anadir(st);
        }
    }
    const int n = datos->filas.filas();
    datos->borrada.assign(static_cast<size_t>(n), 0);
    datos->epoca.assign(static_cast<size_t>(n), cx_->epoca());
    datos->vivas = n;
    datos_ = std::move(datos);
    pos_ = n > 0 ? 0 : -1;
    borrada_ = false;
    bof_ = eof_ = n == 0;
}

void RecordsetConsulta::reconsultar() {
    comprobar();
    abandonarEdicion();
    ejecutar();
}

int RecordsetConsulta::vivaDesde(int fila, int paso) const {
    const int n = datos_->filas.filas();
    while (fila >= 0 && fila < n && datos_->borrada[static_cast<size_t>(fila)])
        fila += paso;
    return fila;
}

void RecordsetConsulta::situar(int fila) {
    pos_ = fila;
    borrada_ = false;
    bof_ = eof_ = false;
}

void RecordsetConsulta::moverPrimero() {
    comprobar();
    abandonarEdicion();
    const int f = vivaDesde(0, 1);
    if (f >= datos_->filas.filas()) {
        bof_ = eof_ = true;
        pos_ = -1;
        throw ErrorJet(SinRegistroActivo);
    }
    situar(f);
}

void RecordsetConsulta::moverUltimo() {
    comprobar();
    abandonarEdicion();
    const int f = vivaDesde(datos_->filas.filas() - 1, -1);
    if (f < 0) {
        bof_ = eof_ = true;
        pos_ = -1;
        throw ErrorJet(SinRegistroActivo);
    }
    situar(f);
}

void RecordsetConsulta::moverSiguiente() {
    comprobar();
    if (eof_)
        throw ErrorJet(SinRegistroActivo);
    abandonarEdicion();
    const int f = vivaDesde(pos_ + 1, 1);
    if (f >= datos_->filas.filas()) {
        pos_ = datos_->filas.filas();
        borrada_ = false;
        eof_ = true;
        bof_ = datos_->vivas == 0;
        return;
    }
    situar(f);
}

void RecordsetConsulta::moverAnterior() {
    comprobar();
    if (bof_)
        throw ErrorJet(SinRegistroActivo);
    abandonarEdicion();
    const int f = vivaDesde((pos_ < 0 ? datos_->filas.filas() : pos_) - 1, -1);
    if (f < 0) {
        pos_ = -1;
        borrada_ = false;
        bof_ = true;
        eof_ = datos_->vivas == 0;
        return;
    }
    situar(f);
}

long RecordsetConsulta::cuenta() {
    comprobar();
    return datos_->vivas;
}

void RecordsetConsulta::refrescar(int fila) {
    auto& d = *datos_;
    d.epoca[static_cast<size_t>(fila)] = cx_->epoca();
    if (!escritura_ || tipo_ != TipoRecordset::Dynaset)
        return;
    // A dynaset shows the base table's values as they are now; a row gone is a deleted record.
    sqlite3_stmt* st = escritura_->sentenciaLeer();
    sqlite3_bind_int64(st, 1, d.filas.entero(fila, columnaRowid_));
    Sentencia s(*cx_, st, OperacionSqlite::Lectura, nombre_);
    if (!s.paso()) {
        d.borrada[static_cast<size_t>(fila)] = 1;
        --d.vivas;
        return;
    }
    for (qsizetype i = 0; i < campos_.size(); ++i) {
        if (campoBase_[i] >= 0)
            d.filas.reemplazarCelda(fila, columnaSql_[i], st, campoBase_[i]);
    }
}

QVariant RecordsetConsulta::valorActual(int campo) {
    if (pos_ < 0 || pos_ >= datos_->filas.filas())
        throw ErrorJet(SinRegistroActivo);
    const auto f = static_cast<size_t>(pos_);
    if (!borrada_ && !datos_->borrada[f] && datos_->epoca[f] != cx_->epoca())
        refrescar(pos_);
    if (borrada_ || datos_->borrada[f])
        throw ErrorJet(RegistroEliminado);
    return datos_->filas.valor(pos_, columnaSql_[campo], campos_[campo].tipo,
                                campos_[campo].nombre);
}

int64_t RecordsetConsulta::rowidActual() {
    if (pos_ < 0 || pos_ >= datos_->filas.filas())
        throw ErrorJet(SinRegistroActivo);
    if (borrada_ || datos_->borrada[static_cast<size_t>(pos_)] || columnaRowid_ < 0)
        throw ErrorJet(RegistroEliminado);
    return datos_->filas.entero(pos_, columnaRowid_);
}

void RecordsetConsulta::filaAnadida(int64_t rowid) {
    // The new row goes at the end, whatever the query's order.
    auto& d = *datos_;
    d.filas.anadirNula();
    const int fila = d.filas.filas() - 1;
    sqlite3_stmt* st = escritura_->sentenciaLeer();
    sqlite3_bind_int64(st, 1, rowid);
    {
        Sentencia s(*cx_, st, OperacionSqlite::Lectura, nombre_);
        if (s.paso()) {
            for (qsizetype i = 0; i < campos_.size(); ++i) {
                if (campoBase_[i] >= 0)
                    d.filas.reemplazarCelda(fila, columnaSql_[i], st, campoBase_[i]);
            }
            d.filas.reemplazarCelda(fila, columnaRowid_, st,
                                    static_cast<int>(escritura_->tabla().campos.size()));
        }
    }
    d.borrada.push_back(0);
    d.epoca.push_back(cx_->epoca());
    ++d.vivas;
    ultimoModificado_ = Marcador(fila);
    if (bof_ && eof_)
        bof_ = eof_ = false;
    if (pos_ >= fila)
        pos_ = fila + 1;
}

void RecordsetConsulta::filaCambiada(int64_t) {
    refrescar(pos_);
    ultimoModificado_ = Marcador(pos_);
}

void RecordsetConsulta::filaBorrada() {
    datos_->borrada[static_cast<size_t>(pos_)] = 1;
    --datos_->vivas;
    borrada_ = true;
}

QByteArray RecordsetConsulta::marcador() {
    comprobar();
    if (pos_ < 0 || pos_ >= datos_->filas.filas())
        throw ErrorJet(SinRegistroActivo);
    if (borrada_ || datos_->borrada[static_cast<size_t>(pos_)])
        throw ErrorJet(RegistroEliminado);
    return Marcador(pos_);
}

void RecordsetConsulta::irAMarcador(const QByteArray& marcador) {
    comprobar();
    abandonarEdicion();
    const int64_t fila = DesdeMarcador(marcador);
    if (fila < 0 || fila >= datos_->filas.filas())
        throw ErrorJet(MarcadorNoValido);
    if (datos_->borrada[static_cast<size_t>(fila)])
        throw ErrorJet(RegistroEliminado);
    situar(static_cast<int>(fila));
}

std::shared_ptr<RecordsetImpl> RecordsetConsulta::clonar() {
    comprobar();
    std::shared_ptr<RecordsetConsulta> c(new RecordsetConsulta(*this));
    c->abandonarEdicion();
    c->pos_ = -1;
    c->borrada_ = false;
    c->noMatch_ = false;
    c->bof_ = c->eof_ = datos_->vivas == 0;
    base_->recordsets.push_back(c);
    return c;
}

void RecordsetConsulta::buscar(int como, const QString& criterio, const QVariantList& parametros) {
    comprobar();
    abandonarEdicion();
    auto& d = *datos_;
    const int n = d.filas.filas();

    // The fields as the columns of a one-row table, read by a function from the row being judged.
    SqlJet::Catalogo::Tabla tabla;
    tabla.nombre = kTablaFila;
    QString desde = QStringLiteral("(SELECT ");
    for (qsizetype i = 0; i < campos_.size(); ++i) {
        DefinicionCampo c = campos_[i];
        if (c.tipo == 0) {
            // An expression of unknown type: as its first value is stored.
            const int f = vivaDesde(0, 1);
            const auto clase = f < n ? d.filas.clase(f, columnaSql_[i]) : Filas::Texto;
            c.tipo = clase == Filas::Entera ? TipoCampo::Largo
                     : clase == Filas::Real ? TipoCampo::Doble
                                            : TipoCampo::Texto;
        }
        tabla.campos.append(c);
        if (i)
            desde += u',';
        desde += QStringLiteral("%1(%2)").arg(QLatin1String(Conexion::kFuncionFila)).arg(columnaSql_[i]);
        if (c.tipo == TipoCampo::Texto || c.tipo == TipoCampo::Memo)
            desde += QStringLiteral(" COLLATE ES");
        desde += QStringLiteral(" AS ") + QString::fromUtf8(Identificador(c.nombre));
    }
    desde += u')';
    tabla.nombreSql = desde;
    const CatalogoFila catalogo(tabla);
    const QString consulta =
        QStringLiteral("SELECT 1 FROM [") + kTablaFila + QStringLiteral("] WHERE ") + criterio;
    const SqlJet::Traduccion t = SqlJet::Traducir(consulta, catalogo);
    auto st = cx_->prepararUnica(t.sql);
    QVector<QVariant> normalizados;
    ValoresCampo::EnlazarParametros(st.get(), t.parametros, parametros, normalizados);

    int desdeFila = 0, paso = 1;
    switch (como) {
    case 0:
        break;
    case 1:
        desdeFila = pos_ + 1;
        break;
    case 2:
        desdeFila = (pos_ < 0 ? n : pos_) - 1;
        paso = -1;
        break;
    default:
        desdeFila = n - 1;
        paso = -1;
        break;
    }
    for (int f = desdeFila; f >= 0 && f < n; f += paso) {
        const auto i = static_cast<size_t>(f);
        if (!d.borrada[i] && d.epoca[i] != cx_->epoca())
            refrescar(f);
        if (d.borrada[i])
            continue;
        cx_->ponerFilaJuzgada(&d.filas, f);
        bool cumple = false;
        {
            Sentencia s(*cx_, st.get(), OperacionSqlite::Lectura, nombre_);
            cumple = s.paso();
        }
        cx_->ponerFilaJuzgada(nullptr, 0);
        if (cumple) {
            situar(f);
            noMatch_ = false;
            return;
        }
    }
    // Nothing found: the current record stays as it was.
    noMatch_ = true;
}
