import { useStore } from 'zustand';
import { panoramaLoadStatus } from '../../view/environment/loadStatus';

/** Shown over the view when the chosen panorama's picture cannot be loaded. */
export function PanoramaErrorCard() {
  const failed = useStore(panoramaLoadStatus, (status) => status.state === 'error');
  return failed ? (
    <div className="panorama-error" role="status">
      <strong>全景图加载失败</strong>
      <span>请重新导入 JPG / PNG / WEBP 图片</span>
    </div>
  ) : null;
}
