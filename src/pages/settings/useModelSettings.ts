import { useCallback, useEffect, useRef, useState } from 'react';
import { fetchModels, type ModelInfo } from '../../services';
import { useStudio } from '../../store/studio';
import type { ProviderSettings } from '../../types';
import { userMessage } from '../../util/failureText';
import { formAfterDiscovery, formFromSettings, formWithProvider, poolOf, withPool, type PoolCategory } from './modelPools';
import { loadProviderSettings, saveProviderModels } from './providerApi';

export type PoolChange = (pool: readonly string[]) => string[];

/** Whether the service's saved settings have been read; saving waits for it. */
export type ProviderLoad = { state: 'loading' } | { state: 'ready' } | { state: 'failed'; message: string };

export interface ResultMessage {
  text: string;
  failed: boolean;
}

export const KEY_NEEDED_HINT = '请先输入 API Key，再获取模型。';

function savedMessage(keySent: boolean, keyAlreadySaved: boolean): string {
  if (keySent) return 'API Key 已加密保存，模型设置已更新。';
  if (keyAlreadySaved) return '模型设置已更新，继续使用已保存的 API Key。';
  return '模型设置已更新。尚未保存 API Key，输入后再次保存即可开始生成。';
}

/** The model settings page's state: the form being edited, discovery and saving. */
export function useModelSettings() {
  const [form, setForm] = useState<ProviderSettings>(() => formFromSettings(useStudio.getState().settings));
  const [discovered, setDiscovered] = useState<ModelInfo[]>([]);
  const [loading, setLoading] = useState(false);
  const [saving, setSaving] = useState(false);
  const [message, setMessage] = useState<ResultMessage | null>(null);
  const [keyHint, setKeyHint] = useState('');
  const [keySaved, setKeySaved] = useState(false);
  const [provider, setProvider] = useState<ProviderLoad>({ state: 'loading' });
  const [loadRound, setLoadRound] = useState(0);
  const keyTyped = useRef(false);

  useEffect(() => {
    let shown = true;
    loadProviderSettings().then(
      (answer) => {
        if (!shown) return;
        setKeySaved(Boolean(answer.hasApiKey));
        setForm((current) => formWithProvider(current, answer, keyTyped.current));
        setProvider({ state: 'ready' });
      },
      // Saving now would send pools the service never reported and could
      // overwrite the saved models, so it waits for a successful read.
      (error) => shown && setProvider({ state: 'failed', message: userMessage(error) }),
    );
    return () => {
      shown = false;
    };
  }, [loadRound]);

  const reload = useCallback(() => {
    setProvider({ state: 'loading' });
    setLoadRound((round) => round + 1);
  }, []);

  const setApiKey = useCallback((apiKey: string) => {
    keyTyped.current = true;
    setKeyHint('');
    setForm((current) => ({ ...current, apiKey }));
  }, []);

  // Always built on the latest pool, so quick successive clicks add up.
  const changePool = useCallback((category: PoolCategory, change: PoolChange) => {
    setForm((current) => withPool(current, category, change(poolOf(current, category))));
  }, []);

  const discover = async () => {
    // The service can only list models with a key: the one typed here or the saved one.
    if (!form.apiKey.trim() && !keySaved) {
      setKeyHint(KEY_NEEDED_HINT);
      return;
    }
    setKeyHint('');
    setLoading(true);
    setMessage(null);
    try {
      const models = await fetchModels(form.baseUrl, form.apiKey);
      setDiscovered(models);
      setForm((current) => formAfterDiscovery(current, models));
      setMessage({ text: `连接成功，获取到 ${models.length} 个模型。`, failed: false });
    } catch (error) {
      setDiscovered([]);
      setMessage({ text: `连接失败：${userMessage(error)}`, failed: true });
    } finally {
      setLoading(false);
    }
  };

  const save = async () => {
    if (provider.state !== 'ready' || saving) return;
    const sent = form;
    const keySent = sent.apiKey.trim() !== '';
    setSaving(true);
    try {
      await saveProviderModels(sent);
      setForm((current) => ({ ...current, apiKey: '' }));
      if (keySent) setKeySaved(true);
      // The service holds the settings now; a full local store only costs the
      // local copy, which the pickers elsewhere read.
      try {
        useStudio.getState().saveSettings(sent);
        setMessage({ text: savedMessage(keySent, keySaved), failed: false });
      } catch (error) {
        setMessage({ text: `模型设置已保存到服务，但${userMessage(error)}`, failed: true });
      }
    } catch (error) {
      setMessage({ text: `保存失败：${userMessage(error)}`, failed: true });
    } finally {
      setSaving(false);
    }
  };

  return { form, discovered, loading, saving, message, keyHint, keySaved, provider, reload, setApiKey, changePool, discover, save };
}
