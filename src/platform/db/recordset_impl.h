#pragma once

#include "platform/db/estado_base.h"
#include "platform/db/filas.h"
#include "platform/db/mapa_nombres.h"

#include <QList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>

// Writes the rows of one table by rowid, with the statements kept by the connection: all fields
// at once, the engine's counter kept, and the row checked against the values read at Edit so that
// a change made meanwhile by somebody else is not overwritten (3197).
class EscrituraTabla {
public:
    EscrituraTabla(Conexion& cx, QString alias, TablaCatalogo tabla);

    const TablaCatalogo& tabla() const { return tabla_; }
    const QString& alias() const { return alias_; }
    // All fields of a row, the rowid last; reset by the caller's Sentencia.
    sqlite3_stmt* sentenciaLeer();
    // Inserts the row; valores gets the counter it was given. Answers the rowid.
    int64_t insertar(QVector<QVariant>& valores, bool contadorPropuesto, uint64_t serieReserva);
    // The same through an INSERT of some fields (sqlInsertar), whose values enlazar binds; the
    // counter, at parameter contador + 1 (-1: the table has none), is the one given or, for
    // Null, the next, and handed to enlazar.
    int64_t insertar(const QByteArray& sql, int contador, const QVariant& contadorDado,
                     const std::function<void(sqlite3_stmt*, int64_t)>& enlazar);
    // An INSERT of the fields given, in their order; the others take their defaults.
    QByteArray sqlInsertar(const QVector<int>& campos) const;
    void actualizar(int64_t rowid, QVector<QVariant>& valores, const Filas& original);
    void borrar(int64_t rowid);
    void bloquear();

private:
    // The counter of a new row, as Update numbers it: the one given, or the next for Null.
    int64_t numerar(const QVariant& dado, bool propuesto, uint64_t serie);

    Conexion& cx_;
    QString alias_;
    TablaCatalogo tabla_;
    int contador_;
    QByteArray sqlLeer_, sqlInsertar_, sqlActualizar_, sqlBorrar_, sqlBloquear_;
};

// The common part of the two kinds of recordset: the fields, the edit buffer and the writing of
// AddNew, Edit, Update and Delete through the base table. Each kind moves over its rows its own
// way.
class RecordsetImpl : public std::enable_shared_from_this<RecordsetImpl> {
public:
    RecordsetImpl(std::shared_ptr<EstadoBase> base, int tipo);
    virtual ~RecordsetImpl();

    int tipo() const { return tipo_; }
    const QString& nombre() const { return nombre_; }
    bool actualizable() const { return escritura_.has_value() && !soloLectura_; }
    const QList<DefinicionCampo>& campos() const { return campos_; }
    int posicionCampo(QStringView nombre) const;

    virtual bool bof() const { return bof_; }
    virtual bool eof() const { return eof_; }
    bool noMatch() const { return noMatch_; }

    virtual void moverPrimero() = 0;
    virtual void moverUltimo() = 0;
    virtual void moverSiguiente() = 0;
    virtual void moverAnterior() = 0;
    void mover(long filas, const QByteArray& inicio);
    virtual long cuenta() = 0;
    virtual QByteArray marcador() = 0;
    virtual void irAMarcador(const QByteArray& marcador) = 0;
    virtual std::shared_ptr<RecordsetImpl> clonar() = 0;
    virtual void reconsultar() = 0;

    virtual QString indice() const;
    virtual void ponerIndice(const QString& nombre);
    virtual void buscarClave(QStringView comparacion, const QVariantList& valores);
    // FindFirst and the rest: 0 first, 1 next, 2 previous, 3 last.
    virtual void buscar(int como, const QString& criterio, const QVariantList& parametros);

    QVariant valor(int campo);
    void ponerValor(int campo, const QVariant& valor);

    int modoEdicion() const { return modo_; }
    void anadirNuevo();
    void editar();
    void actualizar();
    void cancelar();
    void borrar();
    QByteArray ultimoModificado() const { return ultimoModificado_; }
    bool bloqueoPesimista() const { return pesimista_; }
    void ponerBloqueoPesimista(bool pesimista) { pesimista_ = pesimista; }

    void cerrar();
    bool abierto() const;
    void comprobar() const;

protected:
    // The current row's field, fresh; raises 3021 or 3167 when there is none.
    virtual QVariant valorActual(int campo) = 0;
    // The base table's rowid of the current row; raises 3021 or 3167.
    virtual int64_t rowidActual() = 0;
    // After a write: the row was added (at rowid), changed or deleted.
    virtual void filaAnadida(int64_t rowid) = 0;
    virtual void filaCambiada(int64_t rowid) = 0;
    virtual void filaBorrada() = 0;

    void prepararCampos(QList<DefinicionCampo> campos, QVector<int> base,
                        std::optional<EscrituraTabla> escritura);
    // Leaving the current record drops an edit in progress, as the engine does.
    void abandonarEdicion() { modo_ = 0; }
    static QByteArray Marcador(int64_t valor);
    static int64_t DesdeMarcador(const QByteArray& marcador);

    std::shared_ptr<EstadoBase> base_;
    std::shared_ptr<Conexion> cx_;
    int tipo_;
    QString nombre_;
    QList<DefinicionCampo> campos_;
    QVector<int> campoBase_;           // column -> field of the base table, -1 for an expression
    std::optional<EscrituraTabla> escritura_;
    MapaNombres nombres_;
    bool soloLectura_ = false;
    bool pesimista_ = true;
    bool abierto_ = true;
    bool bof_ = true;
    bool eof_ = true;
    bool noMatch_ = false;
    QString tablaAbierta_;             // counted as open in the connection
    QString aliasAbierto_;
    QByteArray ultimoModificado_;

private:
    int modo_ = 0;
    QVector<QVariant> edicion_;        // the columns, for those without a base field
    QVector<QVariant> edicionBase_;    // the base table's fields
    QVector<bool> cambiado_;
    Filas original_;
    int64_t rowidEdicion_ = 0;
    uint64_t serieContador_ = 0;
};

// A table recordset: the rows of one table in the order of its current index (the primary one
// when opened), read from SQLite in small blocks by stepping a statement in that order, so that
// new and changed rows take their place at once. Seek finds on the index's fields.
class RecordsetTabla : public RecordsetImpl {
public:
    RecordsetTabla(std::shared_ptr<EstadoBase> base, const TablaResuelta& tabla, bool soloLectura);

    void moverPrimero() override;
    void moverUltimo() override;
    void moverSiguiente() override;
    void moverAnterior() override;
    long cuenta() override;
    QByteArray marcador() override;
    void irAMarcador(const QByteArray& marcador) override;
    std::shared_ptr<RecordsetImpl> clonar() override;
    void reconsultar() override;
    QString indice() const override;
    void ponerIndice(const QString& nombre) override;
    void buscarClave(QStringView comparacion, const QVariantList& valores) override;

protected:
    QVariant valorActual(int campo) override;
    int64_t rowidActual() override;
    void filaAnadida(int64_t rowid) override;
    void filaCambiada(int64_t rowid) override;
    void filaBorrada() override;

private:
    enum Operacion {
        Primero, Ultimo, Siguiente, Anterior, BuscarIgual, BuscarMayorIgual, BuscarMayor,
        BuscarMenorIgual, BuscarMenor
    };
    enum class Actual { Ninguno, Fila, Borrada };

    sqlite3_stmt* sentencia(Operacion op, int claves, uint32_t nulos);
    QByteArray sql(Operacion op, int claves, uint32_t nulos) const;
    // Reads a block of rows for op into the buffer; false when there is none.
    bool leer(Operacion op, int claves, const QVariantList* valores, int limite);
    bool adelante(int limite);
    bool atras(int limite);
    void asegurarActual();
    int siguienteLote();

    TablaResuelta tabla_;
    int indice_ = -1;                  // position in tabla_.tabla.indices, -1 for none
    QVector<int> claves_;              // fields of the index; the rowid follows
    QVector<bool> descendente_;
    bool filasValor_ = false;          // row values can compare the whole key
    QByteArray columnas_, desde_, ordenAsc_, ordenDesc_;
    QHash<uint64_t, sqlite3_stmt*> sentencias_;

    Filas filas_;                      // fields then rowid, in index order
    int cursor_ = -1;
    uint64_t epocaFilas_ = 0;
    Actual actual_ = Actual::Ninguno;
    int lote_ = 16;
    int direccion_ = 0;
    long cuenta_ = -1;
    uint64_t epocaCuenta_ = 0;
};

// A recordset over SQL: the rows the query gave when it was opened (the dynaset keeps their base
// table's rowids to write them back and to read their current values again; the snapshot is
// read-only). Rows added through a dynaset show at its end, as the record windows expect.
class RecordsetConsulta : public RecordsetImpl {
public:
    RecordsetConsulta(std::shared_ptr<EstadoBase> base, const QString& sql,
                      const QVariantList& parametros, int tipo, bool soloLectura, bool soloAnadir);

    void moverPrimero() override;
    void moverUltimo() override;
    void moverSiguiente() override;
    void moverAnterior() override;
    long cuenta() override;
    QByteArray marcador() override;
    void irAMarcador(const QByteArray& marcador) override;
    std::shared_ptr<RecordsetImpl> clonar() override;
    void reconsultar() override;
    void buscar(int como, const QString& criterio, const QVariantList& parametros) override;

protected:
    QVariant valorActual(int campo) override;
    int64_t rowidActual() override;
    void filaAnadida(int64_t rowid) override;
    void filaCambiada(int64_t rowid) override;
    void filaBorrada() override;

private:
    struct Datos {
        Filas filas;                   // the columns, then the rowid when there is one
        std::vector<uint8_t> borrada;
        std::vector<uint64_t> epoca;   // when each row was last read
        long vivas = 0;
    };
    RecordsetConsulta(const RecordsetConsulta& otro);
    void ejecutar();
    void situar(int fila);
    int vivaDesde(int fila, int paso) const;
    void refrescar(int fila);

    QString sql_;
    QVariantList parametros_;
    bool soloAnadir_ = false;
    int columnaRowid_ = -1;
    QVector<int> columnaSql_;          // field -> column of the SQLite result
    SqlJet::Traduccion traduccion_;
    std::shared_ptr<Datos> datos_;
    int pos_ = -1;
    bool borrada_ = false;
};
