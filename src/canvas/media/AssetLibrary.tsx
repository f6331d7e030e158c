import { Film, Library, LoaderCircle, Music, RefreshCw } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import { useStore } from 'zustand';
import { resolveMediaUrl } from '../../api';
import type { NativeAsset } from '../core/types';
import type { CanvasFeatures } from '../features/canvasFeatures';
import { assetKindLabel, filterAssets } from './rules';
import { ASSET_DRAG_TYPE } from './useStageDrop';

/** A thumbnail that loads its picture only once it scrolls into view. */
function Thumbnail({ asset }: { asset: NativeAsset }) {
  const box = useRef<HTMLSpanElement>(null);
  const [seen, setSeen] = useState(false);
  const picture = asset.kind !== 'video' && asset.kind !== 'audio';
  useEffect(() => {
    const element = box.current;
    if (!picture || seen || !element) return;
    const observer = new IntersectionObserver((entries) => {
      if (entries.some((entry) => entry.isIntersecting)) setSeen(true);
    });
    observer.observe(element);
    return () => observer.disconnect();
  }, [picture, seen]);
  return (
    <span className="asset-thumb" ref={box}>
      {asset.kind === 'audio' ? (
        <Music size={18} />
      ) : asset.kind === 'video' ? (
        <Film size={18} />
      ) : (
        seen && <img src={resolveMediaUrl(asset.metadata?.thumbnailUrl || asset.url)} alt="" draggable={false} />
      )}
    </span>
  );
}

/** Loads the listing whenever the panel opens, the project changes or refresh is pressed. */
function useListing(features: CanvasFeatures, projectId: string) {
  const { library } = features;
  const open = useStore(library, (state) => state.open);
  const reloads = useStore(library, (state) => state.reloads);
  useEffect(() => {
    if (!open) return;
    // An answer after the panel closed, or after a newer load began, is dropped.
    let current = true;
    library.setState({ loading: true });
    const settle = (assets: readonly NativeAsset[]) => {
      if (current) library.setState({ assets, loading: false });
    };
    (projectId ? features.listAssets(projectId) : Promise.resolve([])).then(settle, () => settle([]));
    return () => {
      current = false;
    };
  }, [features, library, open, reloads, projectId]);
}

/** The project's assets, to be clicked or dragged onto the canvas. */
export function AssetLibrary({ features, projectId }: { features: CanvasFeatures; projectId: string }) {
  const { library } = features;
  useListing(features, projectId);
  const { open, search, assets, loading } = useStore(library);
  if (!open) return null;
  const shown = filterAssets(assets, search);
  return (
    <aside className="asset-library" data-overlay aria-label="项目素材库" onPointerDown={(event) => event.stopPropagation()}>
      <header>
        <div>
          <strong>项目素材库</strong>
          <span>拖入画布或点击添加为节点</span>
        </div>
        <button
          type="button"
          className="icon-button"
          title="刷新素材库"
          aria-label="刷新素材库"
          onClick={() => library.setState(({ reloads }) => ({ reloads: reloads + 1 }))}
        >
          <RefreshCw size={15} />
        </button>
      </header>
      <input
        className="asset-search"
        placeholder="搜索素材名称"
        value={search}
        onChange={(event) => library.setState({ search: event.currentTarget.value })}
      />
      <div className="asset-list">
        {loading ? (
          <p className="asset-empty">
            <LoaderCircle className="spin" size={16} />
            正在加载素材
          </p>
        ) : assets.length === 0 ? (
          <p className="asset-empty">
            <Library size={16} />
            项目中还没有素材
          </p>
        ) : shown.length === 0 ? (
          <p className="asset-empty">没有匹配的素材</p>
        ) : (
          shown.map((asset) => (
            <button
              key={asset.id}
              type="button"
              className="asset-card"
              draggable
              onDragStart={(event) => {
                event.dataTransfer.setData(ASSET_DRAG_TYPE, asset.id);
                event.dataTransfer.effectAllowed = 'copy';
              }}
              onClick={() => features.addAsset(asset)}
            >
              <Thumbnail asset={asset} />
              <span className="asset-text">
                <span className="asset-name" title={asset.name}>
                  {asset.name}
                </span>
                <span className="asset-kind">{assetKindLabel(asset.kind)}</span>
              </span>
            </button>
          ))
        )}
      </div>
    </aside>
  );
}
