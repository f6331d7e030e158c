import { useCallback, useEffect, useState } from 'react';
import { fetchModels, type ModelInfo } from '../../services';
import { useStudio } from '../../store/studio';
import type { ProviderSettings } from '../../types';
import { formAfterDiscovery, formFromSettings, formWithProvider, poolOf, withPool, type PoolCategory } from './modelPools';
import { loadProviderSettings, saveProviderModels } from './providerApi';

export type PoolChange = (pool: readonly string[]) => string[];

const errorText = (error: unknown) => (error instanceof Error ? error.message : String(error));

/** The model settings page's state: the form being edited, discovery and saving. */
export function useModelSettings() {
  const [form, setForm] = useState<ProviderSettings>(() => formFromSettings(useStudio.getState().settings));
  const [discovered, setDiscovered] = useState<ModelInfo[]>([]);
  const [loading, setLoading] = useState(false);
  const [message, setMessage] = useState('');
  const [keySaved, setKeySaved] = useState(false);

  useEffect(() => {
    let shown = true;
    loadProviderSettings().then(
      (answer) => {
        if (!shown) return;
        setKeySaved(Boolean(answer.hasApiKey));
        setForm((current) => formWithProvider(current, answer));
      },
      // The page still works from the stored settings; the badge shows "未连接".
      () => {},
    );
    return () => {
      shown = false;
    };
  }, []);

  const setApiKey = useCallback((apiKey: string) => setForm((current) => ({ ...current, apiKey })), []);

  // Always built on the latest pool, so quick successive clicks add up.
  const changePool = useCallback((category: PoolCategory, change: PoolChange) => {
    setForm((current) => withPool(current, category, change(poolOf(current, category))));
  }, []);

  const discover = async () => {
    setLoading(true);
    setMessage('');
    try {
      const models = await fetchModels(form.baseUrl, form.apiKey);
      setDiscovered(models);
      setForm((current) => formAfterDiscovery(current, models));
      setMessage(`连接成功，获取到 ${models.length} 个模型。`);
    } catch (error) {
      setDiscovered([]);
      setMessage(`连接失败：${errorText(error)}`);
    } finally {
      setLoading(false);
    }
  };

  const save = async () => {
    const sent = form;
    try {
      await saveProviderModels(sent);
      useStudio.getState().saveSettings(sent);
      setForm((current) => ({ ...current, apiKey: '' }));
      setMessage('API Key 已加密保存，模型设置已更新。');
      if (sent.apiKey.trim()) setKeySaved(true);
    } catch (error) {
      setMessage(`保存失败：${errorText(error)}`);
    }
  };

  return { form, discovered, loading, message, keySaved, setApiKey, changePool, discover, save };
}
