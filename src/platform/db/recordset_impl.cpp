#include "platform/db/recordset_impl.h"

#include "platform/db/constantes_dao.h"
#include "platform/db/valores.h"

#include <sqlite3.h>

using namespace ErroresJet;

EscrituraTabla::EscrituraTabla(Conexion& cx, QString alias, TablaCatalogo tabla)
    : cx_(cx), alias_(std::move(alias)), tabla_(std::move(tabla)), contador_(tabla_.contador()) {
    const QByteArray desde = NombreCompleto(alias_, tabla_.nombre);
    QByteArray columnas, valores, asignaciones;
    for (qsizetype i = 0; i < tabla_.campos.size(); ++i) {
        const QByteArray campo = Identificador(tabla_.campos[i].nombre);
        const QByteArray p = "?" + QByteArray::number(i + 1);
        if (i) {
            columnas += ',';
            valores += ',';
            asignaciones += ',';
        }
        columnas += campo;
        valores += p;
        asignaciones += campo + '=' + p;
    }
    const QByteArray rowid = "?" + QByteArray::number(tabla_.campos.size() + 1);
    sqlLeer_ = "SELECT " + columnas + ",rowid FROM " + desde + " WHERE rowid=?1";
    sqlInsertar_ = "INSERT INTO " + desde + " (" + columnas + ") VALUES (" + valores + ')';
    sqlActualizar_ = "UPDATE " + desde + " SET " + asignaciones + " WHERE rowid=" + rowid;
    sqlBorrar_ = "DELETE FROM " + desde + " WHERE rowid=?1";
    // A write that changes nothing still takes the file's write lock, and keeps it while the
    // transaction lasts.
    sqlBloquear_ = "UPDATE " + Identificador(alias_) + ".MSysTablas SET Nombre=Nombre WHERE 0";
}

sqlite3_stmt* EscrituraTabla::sentenciaLeer() {
    return cx_.preparar(sqlLeer_);
}

int64_t EscrituraTabla::insertar(QVector<QVariant>& valores, bool propuesto, uint64_t serie) {
    std::optional<Conexion::Atomico> atomico;
    if (contador_ >= 0 && sqlite3_get_autocommit(cx_.db()))
        atomico.emplace(cx_);
    if (contador_ >= 0)
        valores[contador_] =
            QVariant(static_cast<int>(numerar(valores[contador_], propuesto, serie)));
    {
        Sentencia st(cx_, cx_.preparar(sqlInsertar_), OperacionSqlite::Escritura, tabla_.nombre);
        for (qsizetype i = 0; i < valores.size(); ++i)
            ValoresCampo::Enlazar(st, static_cast<int>(i + 1), valores[i]);
        st.ejecutar();
    }
    const int64_t rowid = sqlite3_last_insert_rowid(cx_.db());
    if (atomico)
        atomico->confirmar();
    cx_.cambio();
    return rowid;
}

int64_t EscrituraTabla::insertar(const QByteArray& sql, int contador, const QVariant& dado,
                                 const std::function<void(sqlite3_stmt*, int64_t)>& enlazar) {
    std::optional<Conexion::Atomico> atomico;
    if (contador >= 0 && sqlite3_get_autocommit(cx_.db()))
        atomico.emplace(cx_);
    const int64_t numero = contador >= 0 ? numerar(dado, false, 0) : 0;
    {
        Sentencia st(cx_, cx_.preparar(sql), OperacionSqlite::Escritura, tabla_.nombre);
        enlazar(st, numero);
        st.ejecutar();
    }
    const int64_t rowid = sqlite3_last_insert_rowid(cx_.db());
    if (atomico)
        atomico->confirmar();
    cx_.cambio();
    return rowid;
}

int64_t EscrituraTabla::numerar(const QVariant& dado, bool propuesto, uint64_t serie) {
    int64_t valor = 0;
    if (!dado.isValid()) {
        valor = cx_.proponerContador(alias_, tabla_.nombre, &serie);
        propuesto = true;
    } else {
        valor = dado.toLongLong();
    }
    const bool sinReserva = propuesto && (serie == 0 || serie != cx_.serie());
    return cx_.asegurarContador(alias_, tabla_.nombre, valor, sinReserva);
}

QByteArray EscrituraTabla::sqlInsertar(const QVector<int>& campos) const {
    QByteArray columnas, valores;
    for (qsizetype i = 0; i < campos.size(); ++i) {
        if (i) {
            columnas += ',';
            valores += ',';
        }
        columnas += Identificador(tabla_.campos[campos[i]].nombre);
        valores += "?" + QByteArray::number(i + 1);
    }
    return "INSERT INTO " + NombreCompleto(alias_, tabla_.nombre) + " (" + columnas + ") VALUES (" +
           valores + ')';
}

void EscrituraTabla::actualizar(int64_t rowid, QVector<QVariant>& valores, const Filas& original) {
    std::optional<Conexion::Atomico> atomico;
    if (sqlite3_get_autocommit(cx_.db()))
        atomico.emplace(cx_);
    if (original.filas() > 0) {
        Sentencia st(cx_, sentenciaLeer(), OperacionSqlite::Lectura, tabla_.nombre);
        sqlite3_bind_int64(st, 1, rowid);
        if (!st.paso())
            throw ErrorJet(RegistroEliminado);
        for (int i = 0; i < static_cast<int>(tabla_.campos.size()); ++i) {
            if (!original.igual(0, i, st, i))
                throw ErrorJet(DatosCambiados);
        }
    }
    if (contador_ >= 0 && valores[contador_].isValid())
        cx_.asegurarContador(alias_, tabla_.nombre, valores[contador_].toLongLong(), false);
    {
        Sentencia st(cx_, cx_.preparar(sqlActualizar_), OperacionSqlite::Escritura, tabla_.nombre);
        for (qsizetype i = 0; i < valores.size(); ++i)
            ValoresCampo::Enlazar(st, static_cast<int>(i + 1), valores[i]);
        sqlite3_bind_int64(st, static_cast<int>(valores.size() + 1), rowid);
        st.ejecutar();
    }
    if (sqlite3_changes(cx_.db()) == 0)
        throw ErrorJet(RegistroEliminado);
    if (atomico)
        atomico->confirmar();
    cx_.cambio();
}

void EscrituraTabla::borrar(int64_t rowid) {
    {
        Sentencia st(cx_, cx_.preparar(sqlBorrar_), OperacionSqlite::Escritura, tabla_.nombre);
        sqlite3_bind_int64(st, 1, rowid);
        st.ejecutar();
    }
    const bool borrada = sqlite3_changes(cx_.db()) > 0;
    cx_.cambio();
    if (!borrada)
        throw ErrorJet(RegistroEliminado);
}

void EscrituraTabla::bloquear() {
    // Outside a transaction the lock is only tried: it cannot be kept past the statement.
    std::optional<Conexion::Atomico> atomico;
    if (sqlite3_get_autocommit(cx_.db()))
        atomico.emplace(cx_);
    Sentencia(cx_, cx_.preparar(sqlBloquear_), OperacionSqlite::Escritura, tabla_.nombre)
        .ejecutar();
    if (atomico)
        atomico->confirmar();
}

RecordsetImpl::RecordsetImpl(std::shared_ptr<EstadoBase> base, int tipo)
    : base_(std::move(base)), cx_(base_->cx), tipo_(tipo) {}

RecordsetImpl::~RecordsetImpl() {
    if (abierto_ && !tablaAbierta_.isEmpty())
        cx_->abrirTabla(aliasAbierto_, tablaAbierta_, -1);
}

void RecordsetImpl::prepararCampos(QList<DefinicionCampo> campos, QVector<int> base,
                                   std::optional<EscrituraTabla> escritura) {
    campos_ = std::move(campos);
    campoBase_ = std::move(base);
    escritura_.reset();
    if (escritura)
        escritura_.emplace(std::move(*escritura));
    QList<QString> nombres;
    nombres.reserve(campos_.size());
    for (const DefinicionCampo& c : campos_)
        nombres.append(c.nombre);
    nombres_.asignar(nombres);
}

bool RecordsetImpl::abierto() const {
    return abierto_ && base_->abierta;
}

void RecordsetImpl::comprobar() const {
    if (!abierto_ || !base_->abierta)
        throw ErrorJet(ObjetoNoValido);
}

int RecordsetImpl::posicionCampo(QStringView nombre) const {
    const int i = nombres_.buscar(nombre);
    if (i < 0)
        throw ErrorJet(ElementoNoEncontrado);
    return i;
}

QByteArray RecordsetImpl::Marcador(int64_t valor) {
    QByteArray b(8, '\0');
    for (int i = 0; i < 8; ++i)
        b[i] = static_cast<char>((static_cast<uint64_t>(valor) >> (8 * i)) & 0xff);
    return b;
}

int64_t RecordsetImpl::DesdeMarcador(const QByteArray& b) {
    if (b.size() != 8)
        throw ErrorJet(MarcadorNoValido);
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | static_cast<uint8_t>(b[i]);
    return static_cast<int64_t>(v);
}

void RecordsetImpl::mover(long filas, const QByteArray& inicio) {
    comprobar();
    if (!inicio.isEmpty())
        irAMarcador(inicio);
    for (long i = 0; i < filas && !eof(); ++i)
        moverSiguiente();
    for (long i = 0; i > filas && !bof(); --i)
        moverAnterior();
}

QString RecordsetImpl::indice() const {
    return QString();
}

void RecordsetImpl::ponerIndice(const QString&) {
    throw ErrorJet(OperacionNoAdmitida);
}

void RecordsetImpl::buscarClave(QStringView, const QVariantList&) {
    throw ErrorJet(OperacionNoAdmitida);
}

void RecordsetImpl::buscar(int, const QString&, const QVariantList&) {
    throw ErrorJet(OperacionNoAdmitida);
}

QVariant RecordsetImpl::valor(int campo) {
    comprobar();
    if (campo < 0 || campo >= static_cast<int>(campos_.size()))
        throw ErrorJet(ElementoNoEncontrado);
    if (modo_ != ModoEdicion::Ninguno) {
        const int b = campoBase_[campo];
        return b >= 0 ? edicionBase_[b] : edicion_[campo];
    }
    return valorActual(campo);
}

void RecordsetImpl::ponerValor(int campo, const QVariant& valor) {
    comprobar();
    if (campo < 0 || campo >= static_cast<int>(campos_.size()))
        throw ErrorJet(ElementoNoEncontrado);
    if (modo_ == ModoEdicion::Ninguno)
        throw ErrorJet(UpdateSinEdicion);
    const int b = campoBase_[campo];
    if (b < 0)
        throw ErrorJet(CampoNoActualizable);
    edicionBase_[b] = ValoresCampo::Normalizar(escritura_->tabla().campos[b], valor);
    cambiado_[b] = true;
}

void RecordsetImpl::anadirNuevo() {
    comprobar();
    if (!actualizable())
        throw ErrorJet(SoloLectura);
    const TablaCatalogo& t = escritura_->tabla();
    const auto n = t.campos.size();
    edicionBase_.fill(QVariant(), n);
    for (qsizetype i = 0; i < n; ++i) {
        if (t.campos[i].tipo == TipoCampo::SiNo)
            edicionBase_[i] = false;
    }
    cambiado_.fill(false, n);
    edicion_.fill(QVariant(), campos_.size());
    original_.reiniciar(0);
    serieContador_ = 0;
    const int c = t.contador();
    if (c >= 0) {
        // Shown from AddNew on, as the engine numbers a new record before it is saved.
        edicionBase_[c] = QVariant(static_cast<int>(
            cx_->proponerContador(escritura_->alias(), t.nombre, &serieContador_)));
    }
    modo_ = ModoEdicion::Anadiendo;
}

void RecordsetImpl::editar() {
    comprobar();
    if (!actualizable())
        throw ErrorJet(SoloLectura);
    modo_ = ModoEdicion::Ninguno;
    const int64_t rowid = rowidActual();
    if (pesimista_)
        escritura_->bloquear();
    const TablaCatalogo& t = escritura_->tabla();
    const int n = static_cast<int>(t.campos.size());
    // The record as it is now: the values edited and the ones Update compares.
    original_.reiniciar(n + 1);
    {
        Sentencia st(*cx_, escritura_->sentenciaLeer(), OperacionSqlite::Lectura, nombre_);
        sqlite3_bind_int64(st, 1, rowid);
        if (!st.paso())
            throw ErrorJet(RegistroEliminado);
        original_.anadir(st);
    }
    edicionBase_.resize(n);
    for (int i = 0; i < n; ++i)
        edicionBase_[i] = original_.valor(0, i, t.campos[i].tipo, t.campos[i].nombre);
    edicion_.fill(QVariant(), campos_.size());
    for (int i = 0; i < static_cast<int>(campos_.size()); ++i) {
        if (campoBase_[i] < 0)
            edicion_[i] = valorActual(i);
    }
    cambiado_.fill(false, n);
    rowidEdicion_ = rowid;
    modo_ = ModoEdicion::Editando;
}

void RecordsetImpl::actualizar() {
    comprobar();
    if (modo_ == ModoEdicion::Ninguno)
        throw ErrorJet(UpdateSinEdicion);
    // A failed Update keeps the edit, for the program to mend the values or cancel.
    if (modo_ == ModoEdicion::Anadiendo) {
        const int c = escritura_->tabla().contador();
        const bool propuesto = c >= 0 && !cambiado_[c];
        const int64_t rowid = escritura_->insertar(edicionBase_, propuesto, serieContador_);
        modo_ = ModoEdicion::Ninguno;
        filaAnadida(rowid);
    } else {
        escritura_->actualizar(rowidEdicion_, edicionBase_, original_);
        modo_ = ModoEdicion::Ninguno;
        filaCambiada(rowidEdicion_);
    }
}

void RecordsetImpl::cancelar() {
    comprobar();
    if (modo_ == ModoEdicion::Ninguno)
        throw ErrorJet(UpdateSinEdicion);
    modo_ = ModoEdicion::Ninguno;
}

void RecordsetImpl::borrar() {
    comprobar();
    if (!actualizable())
        throw ErrorJet(SoloLectura);
    modo_ = ModoEdicion::Ninguno;
    escritura_->borrar(rowidActual());
    filaBorrada();
}

void RecordsetImpl::cerrar() {
    if (!abierto_)
        return;
    abierto_ = false;
    modo_ = ModoEdicion::Ninguno;
    if (!tablaAbierta_.isEmpty())
        cx_->abrirTabla(aliasAbierto_, tablaAbierta_, -1);
}
