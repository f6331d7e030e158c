import { MEDIA_DATABASE, MEDIA_STORE, type MediaBackend } from '../core/media/mediaStore';

const request = <T>(operation: IDBRequest<T>) =>
  new Promise<T>((done, fail) => {
    operation.onsuccess = () => done(operation.result);
    operation.onerror = () => fail(operation.error);
  });

/**
 * The page's store of screenshots and model files in IndexedDB. `factory` is
 * read on first use: where the browser refuses storage (a page embedded by a
 * site of another origin) reading it throws, and every read and write then
 * fails like any other store failure.
 */
export function indexedDbBackend(factory: () => IDBFactory): MediaBackend {
  let database: Promise<IDBDatabase> | null = null;
  const open = () => {
    database ??= new Promise<IDBDatabase>((done, fail) => {
      const opening = factory().open(MEDIA_DATABASE, 1);
      opening.onupgradeneeded = () => {
        if (!opening.result.objectStoreNames.contains(MEDIA_STORE)) opening.result.createObjectStore(MEDIA_STORE);
      };
      opening.onsuccess = () => done(opening.result);
      opening.onerror = () => fail(opening.error);
    }).catch((error) => {
      // Let a later call try again (for example after the user freed storage).
      database = null;
      throw error;
    });
    return database;
  };
  const store = async (mode: IDBTransactionMode) => (await open()).transaction(MEDIA_STORE, mode).objectStore(MEDIA_STORE);
  return {
    get: async (key) => request((await store('readonly')).get(key)),
    put: async (key, value) => {
      const objectStore = await store('readwrite');
      await request(objectStore.put(value, key));
      await transactionDone(objectStore.transaction);
    },
    delete: async (key) => {
      const objectStore = await store('readwrite');
      await request(objectStore.delete(key));
      await transactionDone(objectStore.transaction);
    },
  };
}

// A write counts once it is committed, not when the request succeeded.
function transactionDone(transaction: IDBTransaction) {
  return new Promise<void>((done, fail) => {
    transaction.oncomplete = () => done();
    transaction.onerror = () => fail(transaction.error);
    transaction.onabort = () => fail(transaction.error);
  });
}
